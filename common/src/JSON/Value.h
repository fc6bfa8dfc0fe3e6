#pragma once
// JSON::Value: a scalar of a JSON tree (string, number, true/false, null, other word, raw text),
// held as its text. The text never changes after construction. A value read from text is one
// block of its arena: the node, then its zero-terminated text.
#include "JSON/Entry.h"
#include "JSON/Text.h"

#include <cstring>

namespace JSON {

class Value : public Entry {
public:
    // A value of the given kind holding a copy of text.
    Value(Kind kind, Utils::StrSlice text);
    ~Value() override;

    Text text() const noexcept
    {
        if (m_shortLength != kLongText) [[likely]]
            return Text(m_text, m_shortLength);
        uint32_t n;
        std::memcpy(&n, m_text - sizeof(n), sizeof(n));
        return Text(m_text, n);
    }

    void write(ArrayBuilder& parent) const override;
    void writeNamed(ObjectBuilder& parent, Utils::StrSlice name) const override;
    Entry* clone() const override;

    // A value placed in arena, its text copied behind it (literals are not copied).
    static Value* make(Arena& arena, Kind kind, const Utils::StrSlice& text);

private:
    // The helpers of make() are defined here so that they are inlined (position-independent code
    // inlines only inline functions).
    struct Placed {};
    Value(Placed, Kind kind, const char* text) noexcept : Entry(kind), m_text(text) { m_flags = kInArena; }
    // Where text of n bytes goes in a block that starts at mem: the length first when it is long.
    static char* textSlot(char* mem, uint32_t n) noexcept
    {
        if (n < kLongTextFrom)
            return mem;
        std::memcpy(mem, &n, sizeof(n));
        return mem + sizeof(n);
    }
    // Bytes a text of n bytes takes: its length when long, the bytes, the zero.
    static size_t textBytes(uint32_t n) noexcept { return (n >= kLongTextFrom ? sizeof(uint32_t) : 0) + n + 1; }
    void setLength(uint32_t n) noexcept { m_shortLength = n < kLongTextFrom ? uint16_t(n) : kLongText; }
    void writeText(std::string& target) const;

    const char* m_text; // zero-terminated
};

} // namespace JSON
