#pragma once
// JSON::Value: a scalar of a JSON tree (string, number, true/false, null, other word, raw text),
// held as its text. The text never changes after construction. A text of up to 7 bytes is held in
// the node itself; a longer one read from text follows the node in the same block of its arena.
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
            return Text(m_flags & kInlineText ? m_inline : m_text, m_shortLength);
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
    // Texts this short are held in the node, with their zero.
    static constexpr uint32_t kInlineFrom = sizeof(const char*);
    // Copies text of n < kInlineFrom bytes into the node.
    void setInline(const char* text, uint32_t n) noexcept
    {
        char b[kInlineFrom] = {};
        for (uint32_t i = 0; i < n; ++i) b[i] = text[i];
        std::memcpy(m_inline, b, sizeof(b));
        m_flags |= kInlineText;
    }
    // Where text of n bytes goes in a block that starts at mem: the length first when it is long.
    static char* textSlot(char* mem, uint32_t n) noexcept
    {
        if (n < kLongTextFrom) return mem;
        std::memcpy(mem, &n, sizeof(n));
        return mem + sizeof(n);
    }
    // Bytes a text of n bytes takes: its length when long, the bytes, the zero.
    static size_t textBytes(uint32_t n) noexcept { return (n >= kLongTextFrom ? sizeof(uint32_t) : 0) + n + 1; }
    void setLength(uint32_t n) noexcept { m_shortLength = n < kLongTextFrom ? uint16_t(n) : kLongText; }
    void writeText(std::string& target) const;

    union {
        const char* m_text;         // zero-terminated
        char m_inline[kInlineFrom]; // with kInlineText: the text and a zero
    };
};

} // namespace JSON
