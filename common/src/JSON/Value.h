#pragma once
// JSON::Value: a scalar of a JSON tree (string, number, true/false, null, other word, raw text),
// held as its text. The text never changes after construction. A node is 16 bytes: a text of up
// to 11 bytes is held in the node itself; a longer one read from text follows the node in the
// same block of its arena (the node holds its length and where it is).
#include "JSON/Arena.h"
#include "JSON/Entry.h"
#include "JSON/ShortCopy.h"
#include "JSON/Text.h"

#include <cstring>

namespace JSON {

class alignas(8) Value : public Entry {
public:
    // A value of the given kind holding a copy of text.
    Value(Kind kind, Utils::StrSlice text);
    ~Value();

    Text text() const noexcept
    {
        if (m_flags & kInlineText) [[likely]]
            return Text(m_body, m_shortLength);
        return Text(outside(), outsideLength());
    }

    void write(ArrayBuilder& parent) const;
    void writeNamed(ObjectBuilder& parent, Utils::StrSlice name) const;
    Entry* clone() const;

    // A value placed in arena, its text copied behind it unless it is short.
    static Value* make(Arena& arena, Kind kind, const Utils::StrSlice& text)
    {
        uint32_t n = text.size() > 0 ? uint32_t(text.size()) : 0;
        if (n < kInlineFrom) {
            auto* v = new (arena.alloc(sizeof(Value))) Value(Placed{}, kind);
            v->setInline(text.data(), n);
            return v;
        }
        auto* mem = static_cast<char*>(arena.alloc(sizeof(Value) + n + 1));
        char* t = mem + sizeof(Value);
        ShortCopy::copy(t, text.data(), n);
        t[n] = 0;
        auto* v = new (mem) Value(Placed{}, kind);
        v->setOutside(t, n);
        return v;
    }
    // A value placed at slot (16 bytes), its text copied into arena unless it is short. Throws
    // before it writes the slot.
    static Value* place(void* slot, Arena& arena, Kind kind, const Utils::StrSlice& text)
    {
        uint32_t n = text.size() > 0 ? uint32_t(text.size()) : 0;
        if (n < kInlineFrom) {
            auto* v = new (slot) Value(Placed{}, kind);
            v->setInline(text.data(), n);
            return v;
        }
        const char* t = arena.copyText(text.data(), n);
        auto* v = new (slot) Value(Placed{}, kind);
        v->setOutside(t, n);
        return v;
    }

private:
    // The helpers of make() are defined here so that they are inlined (position-independent code
    // inlines only inline functions).
    struct Placed {};
    Value(Placed, Kind kind) noexcept : Entry(kind) { m_flags = kInArena; }

    // Texts this short are held in the node, with their zero.
    static constexpr uint32_t kInlineFrom = 12;
    // The body of a text held outside: its length, then where it is.
    static constexpr size_t kPointerAt = sizeof(uint32_t);

    // Copies text of n < kInlineFrom bytes into the node.
    void setInline(const char* text, uint32_t n) noexcept
    {
        char b[kInlineFrom] = {};
        ShortCopy::copy(b, text, n);
        std::memcpy(m_body, b, sizeof(b));
        m_shortLength = uint16_t(n);
        m_flags |= kInlineText;
    }
    void setOutside(const char* text, uint32_t n) noexcept
    {
        std::memcpy(m_body, &n, sizeof(n));
        std::memcpy(m_body + kPointerAt, &text, sizeof(text));
    }
    const char* outside() const noexcept
    {
        const char* p;
        std::memcpy(&p, m_body + kPointerAt, sizeof(p));
        return p;
    }
    uint32_t outsideLength() const noexcept
    {
        uint32_t n;
        std::memcpy(&n, m_body, sizeof(n));
        return n;
    }
    void writeText(std::string& target) const;

    // With kInlineText: the text and a zero; else the length and a pointer to the zero-terminated
    // text.
    char m_body[kInlineFrom];
};

static_assert(sizeof(Value) == 16, "a value node is 16 bytes");

} // namespace JSON
