#pragma once
// Utils::HtmlIterator: a forgiving tokenizer that walks HTML from tag to tag. Does not own the
// text; the token's slices point into it. Malformed constructs are logged and skipped.
#include "Utils/StrSlice.h"

#include <vector>

namespace Utils {

class HtmlIterator {
public:
    enum Kind : int { StartTag = 1, EndTag = 2, SelfClosingTag = 3, CharRef = 4, EndOfText = 5 };

    struct Attribute {
        StrSlice name;
        StrSlice value; // null when the attribute has no '='
    };

    struct Token {
        const char* start = nullptr; // its '<' or '&' (the end of the text for EndOfText)
        StrSlice name;
        std::vector<Attribute> attributes;
        Kind kind = EndOfText;
    };

    explicit HtmlIterator(StrSlice text) noexcept;

    // Advances to the next tag or character reference; EndOfText (empty name) at the end, forever.
    const Token& next();
    const Token& token() const noexcept { return m_token; }
    // Where scanning resumes (just after the current token).
    const char* position() const noexcept { return m_pos; }

private:
    bool parseEndTag(const char* lt);
    bool parseStartTag(const char* lt);
    void logNear(const char* format, const char* at) const;

    const char* m_pos;
    const char* m_end;
    Token m_token;
};

} // namespace Utils
