#pragma once
// JSON::Entry: one node of a JSON tree (object, array or value). Every node is a listener of the
// streaming reader that fills itself. A node is owned by its parent (or by whoever created the
// root) and deleted only with it; release() therefore does nothing. One thread at a time.
#include "JSON/Kind.h"
#include "JSON/Parser.h"
#include "Utils/StrSlice.h"

#include <cstdint>

namespace JSON {

class Arena;
class ArrayBuilder;
class ObjectBuilder;

class Entry : public Parser::Listener {
public:
    Kind kind() const noexcept { return Kind(m_kind); }

    void release() override {}
    // Writes the entry as the next element of an array being written.
    virtual void write(ArrayBuilder& parent) const = 0;
    // Writes the entry as a member of an object being written.
    virtual void writeNamed(ObjectBuilder& parent, Utils::StrSlice name) const = 0;
    // A deep copy, owned by the caller.
    virtual Entry* clone() const = 0;

protected:
    friend class Array;
    friend class Object;

    explicit Entry(Kind kind) noexcept : m_kind(uint8_t(kind)) {}

    // The text of a value the reader reported without one. Slices are passed on by reference:
    // the reader has just stored them in two parts, which a 16-byte copy could not forward.
    static inline const Utils::StrSlice kNoText{};

    // Deletes an entry a tree owns, wherever it was placed.
    static void destroy(Entry* entry) noexcept;
    // A deep copy placed in arena.
    static Entry* cloneInto(const Entry& entry, Arena& arena);

    enum Flags : uint8_t {
        kInArena = 1,     // placed in an arena: destroyed in place, never freed by itself
        kOwnsArena = 2,   // an object or array that created (and frees) its arena
        kHeapText = 4,    // a value whose text is its own heap copy
        kDummy = 8,       // a shared dummy, which refuses new content
        kInlineText = 16, // a value whose text (short) is held in the node itself
    };

    // Small, so that they share the listener's last word with a value's text length.
    uint8_t m_kind;
    uint8_t m_flags = 0;
    uint16_t m_shortLength = 0; // a value's text length, kLongText when it is stored before the text
    static constexpr uint16_t kLongText = 0xFFFF;
    static constexpr uint32_t kLongTextFrom = kLongText;
};

} // namespace JSON
