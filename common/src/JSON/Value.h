#pragma once
// JSON::Value: a scalar of a JSON tree (string, number, true/false, null, other word, raw text),
// held as its text. The text never changes after construction.
#include "JSON/Entry.h"
#include "JSON/Text.h"

namespace JSON {

class Value : public Entry {
public:
    // A value of the given kind holding a copy of text.
    Value(Kind kind, Utils::StrSlice text);
    ~Value() override;

    Text text() const noexcept { return Text(m_text, m_length); }

    void write(ArrayBuilder& parent) const override;
    void writeNamed(ObjectBuilder& parent, Utils::StrSlice name) const override;
    Entry* clone() const override;

    // A value placed in arena, its text copied there (literals are not copied).
    static Value* make(Arena& arena, Kind kind, Utils::StrSlice text);

private:
    struct Placed {};
    Value(Placed, Kind kind, const char* text, uint32_t length) noexcept;
    void writeText(std::string& target) const;

    const char* m_text;
    uint32_t m_length;
};

} // namespace JSON
