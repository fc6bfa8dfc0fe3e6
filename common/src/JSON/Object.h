#pragma once
// JSON::Object: an object of a JSON tree. Members are unique keys in byte-wise order (memcmp over
// the common length, the shorter first on a tie), which is also the order they are written in.
// The accessors never fail: a missing member gives null, the caller's default or the shared
// empty dummy. Owns its members; a key of up to 6 bytes is held in its member. The node is 16
// bytes: its size and its block of members, after a head that holds the block's capacity, how
// many members are in order and the tree's arena (without a block the node points to the arena
// itself). One thread at a time; the dummy is shared and stays empty.
#include "JSON/Entry.h"
#include "JSON/Text.h"
#include "JSON/Value.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace JSON {

class Array;
class Value;

class Object : public Entry {
public:
    // 16 bytes: the name and the node.
    struct Member {
        // Eight bytes, told apart by their top byte (where a user-space address on a 64-bit
        // little-endian machine has zero): a name of up to kInlineName bytes is held in them,
        // zero padded, its length tagged into the top byte; a name shorter than kCountedName
        // whose bytes lie below 2^48 is their address with its length in the top 16 bits; any
        // other (long, a heap copy of its own, or placed higher) is their address alone, its
        // length and whether it is a heap copy stamped in the 4 bytes before them. The bytes are
        // zero-terminated. Converts to their address, which for a short name is in the member:
        // valid while the member stays where it is (until its object is edited or put in order).
        class Name {
        public:
            operator const char*() const noexcept { return data(); }
            const char* data() const noexcept
            {
                uint8_t t = tag();
                if (t & kInlineTag) return m_bytes;
                return t ? reinterpret_cast<const char*>(uintptr_t(bits() & kAddress)) : pointer();
            }
            uint32_t length() const noexcept
            {
                uint8_t t = tag();
                if (t & kInlineTag) return t & ~kInlineTag;
                return t ? uint32_t(bits() >> 48) & (kCountedName - 1) : stamp() & ~kHeapName;
            }
            bool heap() const noexcept { return !tag() && (stamp() & kHeapName); }

            // n <= kInlineName bytes held in the name.
            static Name inlined(const char* p, uint32_t n) noexcept
            {
                uint64_t v = 0;
                std::memcpy(&v, p, n);
                return of(v | uint64_t(kInlineTag | n) << 56);
            }
            // Zero-terminated bytes at p of length n < kCountedName; false (x unchanged) when p
            // lies too high for the length to go beside it.
            static bool counted(const char* p, uint32_t n, Name& x) noexcept
            {
                auto v = uint64_t(reinterpret_cast<uintptr_t>(p));
                if (v & ~kAddress) return false;
                x = of(v | uint64_t(kCountedTag << 8 | n) << 48);
                return true;
            }
            // Stamped bytes at p (aborts for an address whose top byte is in use).
            static Name pointing(const char* p) noexcept
            {
                auto v = uint64_t(reinterpret_cast<uintptr_t>(p));
                if (v >> 56) [[unlikely]]
                    failTaggedAddress();
                return of(v);
            }

        private:
            static constexpr uint8_t kInlineTag = 0x80;
            static constexpr uint32_t kCountedTag = 0x40; // top byte 0x40 to 0x7F
            static constexpr uint64_t kAddress = (uint64_t(1) << 48) - 1;
            [[noreturn]] static void failTaggedAddress() noexcept;
            static Name of(uint64_t v) noexcept
            {
                Name x;
                std::memcpy(x.m_bytes, &v, sizeof(v));
                return x;
            }
            uint64_t bits() const noexcept
            {
                uint64_t v;
                std::memcpy(&v, m_bytes, sizeof(v));
                return v;
            }
            uint8_t tag() const noexcept { return uint8_t(m_bytes[7]); }
            const char* pointer() const noexcept { return reinterpret_cast<const char*>(uintptr_t(bits())); }
            uint32_t stamp() const noexcept
            {
                uint32_t v;
                std::memcpy(&v, pointer() - kStampBytes, sizeof(v));
                return v;
            }
            alignas(8) char m_bytes[8];
        };

        Text key() const noexcept { return Text(name.data(), name.length()); }
        uint32_t nameLength() const noexcept { return name.length(); }
        bool heapName() const noexcept { return name.heap(); }
        Name name;
        Entry* entry;

        static constexpr uint32_t kHeapName = 0x80000000u;
        static constexpr size_t kStampBytes = sizeof(uint32_t);
        // Names up to this long are held in the member (six bytes and their zero).
        static constexpr uint32_t kInlineName = 6;
        // Names shorter than this carry their length beside their address.
        static constexpr uint32_t kCountedName = 0x4000;
    };
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ && sizeof(void*) == 8,
                  "a member name's tag is the top byte of a 64-bit little-endian pointer");

    Object() noexcept : Entry(Kind::Object) {}
    ~Object();

    // The shared empty object that lookups return for a missing member.
    static Object& dummy();

    // What the reader reports, through a JSON::TreeBuilder: a value, a new child object or a new
    // child array under the name. The children are returned for filling; the dummy refuses them
    // (logged) and returns a dummy. Throws Exception for a null name.
    void onValue(const Utils::StrSlice* value, Kind kind, const Utils::StrSlice* name)
    {
        if (!name || name->isNull()) [[unlikely]]
            failNullKey();
        if (refuse(*name)) return;
        Arena& a = arena();
        insert(*name, Value::make(a, kind, value ? *value : kNoText), false);
    }
    Object* onObject(const Utils::StrSlice* name);
    Array* onArray(const Utils::StrSlice* name);

    // Adds entry under key; the object owns it from now on (it is deleted when refused). A key
    // already present is replaced (logged). Throws Exception for a null key.
    void add(Utils::StrSlice key, Entry* entry);
    void putString(Utils::StrSlice key, Utils::StrSlice text);
    void putUInt64(Utils::StrSlice key, uint64_t number);
    // The text is written verbatim.
    void putRaw(Utils::StrSlice key, Utils::StrSlice text);
    // Adds a copy of array.
    void putArray(Utils::StrSlice key, const Array& array);
    void remove(Utils::StrSlice key);

    Entry* findEntry(Utils::StrSlice key) const noexcept;
    Object* findObject(Utils::StrSlice key) const noexcept;
    Array* findArray(Utils::StrSlice key) const noexcept;
    // Strings, numbers, true/false and null only.
    Value* findValue(Utils::StrSlice key) const noexcept;

    // The text of a string, number or true/false member; otherwise def.
    Text getString(Utils::StrSlice key, const Text& def) const noexcept;
    // A string, number or true/false member read as an optional '-' (signed form only) and the
    // leading decimal digits, stopping at the first other byte (wraps on overflow); else def.
    int32_t getInt(Utils::StrSlice key, int32_t def) const noexcept;
    uint32_t getUInt(Utils::StrSlice key, uint32_t def) const noexcept;
    uint64_t getUInt64(Utils::StrSlice key, uint64_t def) const noexcept;
    // A string, number or true/false member: true exactly for the text "true"; otherwise def.
    bool getBool(Utils::StrSlice key, bool def) const noexcept;

    // The member object, or the dummy (logged).
    Object& safeObject(Utils::StrSlice key);
    const Object& safeObject(Utils::StrSlice key) const;
    // The member array, or the shared empty array (logged when logMissing).
    Array& safeArray(Utils::StrSlice key, bool logMissing = true);
    const Array& safeArray(Utils::StrSlice key, bool logMissing = true) const;

    // Appends the object as compact JSON text.
    void write(std::string& target) const;
    void write(ArrayBuilder& parent) const;
    void writeNamed(ObjectBuilder& parent, Utils::StrSlice name) const;
    Entry* clone() const;

    uint32_t size() const noexcept { return sorted().m_size; }
    bool empty() const noexcept { return size() == 0; }
    const Member* begin() const noexcept { return sorted().members(); }
    const Member* end() const noexcept { return sorted().members() + m_size; }

private:
    friend class Entry;
    friend class Array;
    friend class TreeBuilder;
    explicit Object(Arena* arena) noexcept : Entry(Kind::Object), m_ptr(arena) {}

    // What precedes the first member of a block.
    struct Head {
        Arena* arena;
        uint32_t capacity;
        uint32_t sortedCount; // members [0, sortedCount) are sorted and unique
    };
    static_assert(sizeof(Head) == Arena::kHead, "an object block's head is the arena's head");
    // The members; valid while there are any (without a block, m_ptr is the arena).
    Member* members() const noexcept { return static_cast<Member*>(m_ptr); }
    Head* head() const noexcept { return reinterpret_cast<Head*>(static_cast<char*>(m_ptr) - sizeof(Head)); }
    Arena* arenaOrNull() const noexcept { return (m_flags & kHasBlock) ? head()->arena : static_cast<Arena*>(m_ptr); }
    uint32_t capacity() const noexcept { return (m_flags & kHasBlock) ? head()->capacity : 0; }
    uint32_t sortedCount() const noexcept { return (m_flags & kHasBlock) ? head()->sortedCount : 0; }

    // Members that arrive out of order go into a tail, put in order once (at the end of the
    // object's text, or at the next lookup) instead of shifting on every insert.
    const Object& sorted() const noexcept
    {
        if (sortedCount() != m_size) mergeTail();
        return *this;
    }
    void mergeTail() const noexcept;

    Arena& arena()
    {
        Arena* a = arenaOrNull();
        return a ? *a : createArena();
    }
    Arena& createArena();
    // True (logged) for the shared dummy, which takes no members.
    bool refuse(const Utils::StrSlice& key)
    {
        if (!(m_flags & kDummy)) [[likely]]
            return false;
        logRefused(key);
        return true;
    }
    static void logRefused(const Utils::StrSlice& key);
    [[noreturn]] static void failNullKey();
    // Lower bound of key; found tells whether it is there.
    uint32_t locate(Utils::StrSlice key, bool& found) const noexcept;
    // Puts entry under key (the key copied to the heap when heapKey, else into the arena).
    void insert(const Utils::StrSlice& key, Entry* entry, bool heapKey);
    // A member name: held in the member when short, else in arena (its length stamped before
    // it, then the bytes and a zero).
    static Member::Name copyName(Arena& arena, const char* p, size_t n);
    // Frees a member's name when it is a heap copy.
    static void freeName(const Member& m) noexcept;
    void grow();
    void copyMembers(const Object& from, Arena& arena);
    // Gives an object without members an exactly sized block holding the n members from (of which
    // the first sorted are in order and unique) and puts them in order. Throws before it changes
    // the object.
    void takeMembers(Arena& arena, const Member* from, uint32_t n, uint32_t sorted);
    // Gives back the whole pages of a large block that hold no members.
    void fit() noexcept;

    // Most objects have one or two members: the first block holds two (the arena rounds a block
    // up to a power of two, so four would take 128 bytes).
    static constexpr uint32_t kFirstCapacity = 2;

    mutable uint32_t m_size = 0;
    void* m_ptr = nullptr; // with kHasBlock the first member, else the arena (null before one is made)
};

static_assert(sizeof(Object) == 16, "an object node is 16 bytes");
static_assert(sizeof(Object::Member) == 16, "a member is 16 bytes");

} // namespace JSON
