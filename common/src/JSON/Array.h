#pragma once
// JSON::Array: an array of a JSON tree; owns its elements, in order. The node is 16 bytes: its
// size and its block of elements, 16-byte slots side by side after a head that holds the block's
// capacity and the tree's arena (without a block the node points to the arena itself). Every
// element (a value, an object or an array, all 16-byte nodes) is held in its slot. An array only
// grows while it is filled (through its builder operations, the innermost open one at a time), so
// an element's place holds while it is read. One thread at a time; the shared dummy stays empty.
#include "JSON/Entry.h"
#include "JSON/Value.h"

#include <cstdint>
#include <cstring>

namespace JSON {

class Object;

class Array : public Entry {
public:
    Array() noexcept : Entry(Kind::Array) {}
    ~Array();

    // The shared empty array that lookups return for a missing member.
    static Array& dummy();

    // What the reader reports, through a JSON::TreeBuilder: appends a value, a new child object
    // or a new child array (the name is ignored). The children are returned for filling; the
    // dummy refuses them (logged) and returns a dummy.
    void onValue(const Utils::StrSlice* value, Kind kind, const Utils::StrSlice*)
    {
        if (m_flags & kDummy) [[unlikely]] {
            refuse();
            return;
        }
        Slot* s = room();
        Value::place(s, *head()->arena, kind, value ? *value : kNoText);
        ++m_size;
    }
    Object* onObject(const Utils::StrSlice* name);
    Array* onArray(const Utils::StrSlice* name);

    // One element's place, holding its node.
    struct alignas(8) Slot {
        unsigned char bytes[16];
        Entry* entry() const noexcept { return reinterpret_cast<Entry*>(const_cast<unsigned char*>(bytes)); }
    };
    // Walks the elements as Entry*.
    class Iterator {
    public:
        explicit Iterator(const Slot* at) noexcept : m_at(at) {}
        Entry* operator*() const noexcept { return m_at->entry(); }
        Iterator& operator++() noexcept
        {
            ++m_at;
            return *this;
        }
        bool operator==(const Iterator& o) const noexcept { return m_at == o.m_at; }
        bool operator!=(const Iterator& o) const noexcept { return m_at != o.m_at; }

    private:
        const Slot* m_at;
    };

    uint32_t size() const noexcept { return m_size; }
    bool empty() const noexcept { return m_size == 0; }
    Entry* at(uint32_t index) const noexcept { return index < m_size ? slots()[index].entry() : nullptr; }
    Entry* operator[](uint32_t index) const noexcept { return at(index); }
    Iterator begin() const noexcept { return Iterator(slots()); }
    Iterator end() const noexcept { return Iterator(slots() + m_size); }

    // The element if it is an object, else the dummy object (logged).
    Object& safeObjectTry(uint32_t index);
    const Object& safeObjectTry(uint32_t index) const;

    void write(ArrayBuilder& parent) const;
    void writeNamed(ObjectBuilder& parent, Utils::StrSlice name) const;
    Entry* clone() const;

private:
    friend class Entry;
    friend class Object;
    friend class TreeBuilder;
    explicit Array(Arena* arena) noexcept : Entry(Kind::Array), m_ptr(arena) {}

    // What precedes the first slot of a block.
    struct Head {
        Arena* arena;
        uint32_t capacity;
        uint32_t unused;
    };
    static_assert(sizeof(Head) == Arena::kHead, "an array block's head is the arena's head");
    // The slots; valid while there are elements (without a block, m_ptr is the arena).
    Slot* slots() const noexcept { return static_cast<Slot*>(m_ptr); }
    Head* head() const noexcept { return reinterpret_cast<Head*>(static_cast<char*>(m_ptr) - sizeof(Head)); }
    Arena* arenaOrNull() const noexcept { return (m_flags & kHasBlock) ? head()->arena : static_cast<Arena*>(m_ptr); }
    uint32_t capacity() const noexcept { return (m_flags & kHasBlock) ? head()->capacity : 0; }
    Arena& arena()
    {
        Arena* a = arenaOrNull();
        return a ? *a : createArena();
    }
    Arena& createArena();
    bool refuse();
    // Whether the slot holds an object or an array (which may own heap pieces below them).
    static bool holdsTree(const Slot& slot) noexcept
    {
        uint8_t k = reinterpret_cast<const Entry*>(slot.bytes)->m_kind;
        return k == uint8_t(Kind::Object) || k == uint8_t(Kind::Array);
    }
    // The slot after the last, made room for (there is a block after it); the caller fills it,
    // then counts it.
    Slot* room()
    {
        if (!(m_flags & kHasBlock) || m_size == head()->capacity) [[unlikely]]
            grow();
        return &slots()[m_size];
    }
    // An empty array or object placed in the slot after the last and counted, for filling.
    Array* appendArray(Arena& arena);
    Object* appendObject(Arena& arena);
    void grow();
    // Pairs are common (coordinates, ranges).
    static constexpr uint32_t kFirstCapacity = 2;
    void copyElements(const Array& from, Arena& arena);
    // Gives an array without elements an exactly sized block holding the n nodes of from. Throws
    // before it changes the array.
    void takeElements(Arena& arena, const Slot* from, uint32_t n);
    // Gives back the whole pages of a large block that hold no elements.
    void fit() noexcept;

    uint32_t m_size = 0;
    void* m_ptr = nullptr; // with kHasBlock the first slot, else the arena (null before one is made)
};

static_assert(sizeof(Array) == 16, "an array node is 16 bytes");
static_assert(sizeof(Array) == sizeof(Array::Slot), "an array fits in a slot");

} // namespace JSON
