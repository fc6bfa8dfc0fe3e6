#pragma once
// JSON::Array: an array of a JSON tree; owns its elements, in order. The elements are 16-byte
// slots side by side: a value is held in its slot, an object or an array is its own node that the
// slot points to. An array only grows while it is filled (through its builder operations), so a
// value's place holds while it is read. One thread at a time; the shared dummy stays empty.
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
        Arena& a = arena();
        Value::place(room(), a, kind, value ? *value : kNoText);
        ++m_size;
    }
    Object* onObject(const Utils::StrSlice* name);
    Array* onArray(const Utils::StrSlice* name);

    // One element's place: the value itself, or a link to an object's or array's node.
    struct alignas(8) Slot {
        unsigned char bytes[16];
        Entry* entry() const noexcept { return entryOf(*this); }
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
    Entry* at(uint32_t index) const noexcept { return index < m_size ? m_items[index].entry() : nullptr; }
    Entry* operator[](uint32_t index) const noexcept { return at(index); }
    Iterator begin() const noexcept { return Iterator(m_items); }
    Iterator end() const noexcept { return Iterator(m_items + m_size); }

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
    explicit Array(Arena* arena) noexcept : Entry(Kind::Array), m_arena(arena) {}

    Arena& arena() { return m_arena ? *m_arena : createArena(); }
    Arena& createArena();
    bool refuse();
    static bool isLink(const Slot& slot) noexcept
    {
        return reinterpret_cast<const Entry*>(slot.bytes)->m_flags & kLink;
    }
    static Entry* entryOf(const Slot& slot) noexcept
    {
        const Entry* e = reinterpret_cast<const Entry*>(slot.bytes);
        if (!(e->m_flags & kLink)) [[likely]]
            return const_cast<Entry*>(e);
        Entry* node;
        std::memcpy(&node, slot.bytes + kLinkAt, sizeof(node));
        return node;
    }
    // The slot after the last, made room for; the caller fills it, then counts it.
    Slot* room()
    {
        if (m_size == m_capacity) [[unlikely]]
            grow();
        return &m_items[m_size];
    }
    // A slot linking to node (placed in the arena).
    void appendNode(Entry* node);
    void grow();
    // Pairs are common (coordinates, ranges).
    static constexpr uint32_t kFirstCapacity = 2;
    // Where a link slot holds its node.
    static constexpr size_t kLinkAt = 8;
    void copyElements(const Array& from, Arena& arena);

    uint32_t m_size = 0;
    Slot* m_items = nullptr;
    uint32_t m_capacity = 0;
    Arena* m_arena = nullptr;
};

static_assert(sizeof(Array) == 32, "an array node is 32 bytes");

} // namespace JSON
