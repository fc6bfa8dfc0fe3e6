#pragma once
// JSON::Entry: one node of a JSON tree (object, array or value). A node carries no virtual table:
// its kind picks what writing, copying and deleting do. The reader fills a tree through a
// JSON::TreeBuilder, not through the nodes. A node is owned by its parent (or by whoever created
// the root) and deleted only with it; deleting one through Entry* runs its own destructor. One
// thread at a time.
#include "JSON/Kind.h"
#include "Utils/StrSlice.h"

#include <cstddef>
#include <cstdint>
#include <new>

namespace JSON {

class Arena;
class ArrayBuilder;
class ObjectBuilder;

class Entry {
public:
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;
    ~Entry() = default;

    Kind kind() const noexcept { return Kind(m_kind); }

    // Writes the entry as the next element of an array being written.
    void write(ArrayBuilder& parent) const;
    // Writes the entry as a member of an object being written.
    void writeNamed(ObjectBuilder& parent, Utils::StrSlice name) const;
    // A deep copy, owned by the caller.
    Entry* clone() const;

    // Nodes are created with new and placed in arenas; delete through Entry* destroys the node by
    // its kind.
    static void* operator new(size_t size);
    static void* operator new(size_t, void* at) noexcept { return at; }
    static void operator delete(void* p) noexcept;
    void operator delete(Entry* entry, std::destroying_delete_t) noexcept;

protected:
    friend class Array;
    friend class Object;
    friend class TreeBuilder;

    explicit Entry(Kind kind) noexcept : m_kind(uint8_t(kind)) {}

    // The text of a value the reader reported without one.
    static inline const Utils::StrSlice kNoText{};

    // Deletes an entry a tree owns, wherever it was placed.
    static void destroy(Entry* entry) noexcept;
    // Runs the destructor of the entry's own kind.
    void destroyInPlace() noexcept;
    // A deep copy placed in arena.
    static Entry* cloneInto(const Entry& entry, Arena& arena);

    enum Flags : uint8_t {
        kInArena = 1,     // placed in an arena: destroyed in place, never freed by itself
        kOwnsArena = 2,   // an object or array that created (and frees) its arena
        kHeapText = 4,    // a value whose text is its own heap copy
        kDummy = 8,       // a shared dummy, which refuses new content
        kInlineText = 16, // a value whose text (short) is held in the node itself
        kFilled = 32,     // an object or array a parse into it closed: it fills once
        kHasBlock = 64,   // an object or array with a block of members or elements (its head
                          // holds the arena)
    };

    uint8_t m_kind;
    uint8_t m_flags = 0;
    uint16_t m_shortLength = 0; // the length of a value's text held in the node
};

} // namespace JSON
