#pragma once
// JSON::Object: an object of a JSON tree. Members are unique keys in byte-wise order (memcmp over
// the common length, the shorter first on a tie), which is also the order they are written in.
// The accessors never fail: a missing member gives null, the caller's default or the shared
// empty dummy. Owns its members. The node is 16 bytes: its size and its block of members, after a
// head that holds the block's capacity, how many members are in order and the tree's arena
// (without a block the node points to the arena itself). One thread at a time; the dummy is shared
// and stays empty.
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
    // 16 bytes: the name's length (and whether the name is a heap copy of its own) is stored in
    // the 4 bytes before the name.
    struct Member {
        Text key() const noexcept { return Text(name, nameLength()); }
        uint32_t nameLength() const noexcept { return stamp() & ~kHeapName; }
        bool heapName() const noexcept { return stamp() & kHeapName; }
        const char* name; // zero-terminated
        Entry* entry;

        static constexpr uint32_t kHeapName = 0x80000000u;
        static constexpr size_t kStampBytes = sizeof(uint32_t);
        uint32_t stamp() const noexcept
        {
            uint32_t v;
            std::memcpy(&v, name - kStampBytes, sizeof(v));
            return v;
        }
    };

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
    // A member name in arena: its length stamped before it, then the bytes and a zero.
    static char* copyName(Arena& arena, const char* p, size_t n);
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
