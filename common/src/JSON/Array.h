#pragma once
// JSON::Array: an array of a JSON tree; owns its elements, in order. One thread at a time; the
// shared dummy stays empty.
#include "JSON/Entry.h"

#include <cstdint>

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
    void onValue(const Utils::StrSlice* value, Kind kind, const Utils::StrSlice* name);
    Object* onObject(const Utils::StrSlice* name);
    Array* onArray(const Utils::StrSlice* name);

    uint32_t size() const noexcept { return m_size; }
    bool empty() const noexcept { return m_size == 0; }
    Entry* at(uint32_t index) const noexcept { return index < m_size ? m_items[index] : nullptr; }
    Entry* operator[](uint32_t index) const noexcept { return at(index); }
    Entry* const* begin() const noexcept { return m_items; }
    Entry* const* end() const noexcept { return m_items + m_size; }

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
    void append(Entry* entry)
    {
        if (m_size == m_capacity) [[unlikely]]
            grow(entry);
        m_items[m_size++] = entry;
    }
    // Room for one more element; deletes entry when there is none.
    void grow(Entry* entry);
    // Pairs are common (coordinates, ranges).
    static constexpr uint32_t kFirstCapacity = 2;
    void copyElements(const Array& from, Arena& arena);

    uint32_t m_size = 0;
    Entry** m_items = nullptr;
    uint32_t m_capacity = 0;
    Arena* m_arena = nullptr;
};

static_assert(sizeof(Array) == 32, "an array node is 32 bytes");

} // namespace JSON
