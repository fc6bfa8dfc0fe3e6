#include "Protocols/Utf8Stream.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Fed whole, then split at every position: the verdict must not depend on where pieces end.
bool valid(const std::string& text, size_t split)
{
    Protocols::Utf8Stream s;
    const auto* p = reinterpret_cast<const uint8_t*>(text.data());
    const auto n = static_cast<uint32_t>(text.size());
    const auto k = static_cast<uint32_t>(split);
    return s.feed(p, k) && s.feed(p + k, n - k) && s.complete();
}

} // namespace

TEST(Utf8Stream, VerdictWhereverTheTextIsSplit)
{
    const std::pair<std::string, bool> cases[] = {
        {"", true},
        {"plain ASCII, longer than eight bytes", true},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF", true}, // up to U+10FFFF
        {"\xED\x9F\xBF\xEE\x80\x80", true},                                   // around the surrogates
        {"\xC3", false},                                                      // ends inside a character
        {"\xE2\x82", false},
        {"\x80", false},             // a lone continuation byte
        {"\xC0\xAF", false},         // overlong
        {"\xE0\x80\xAF", false},     // overlong
        {"\xF0\x80\x80\xAF", false}, // overlong
        {"\xED\xA0\x80", false},     // surrogate
        {"\xF4\x90\x80\x80", false}, // above U+10FFFF
        {"\xF5\x80\x80\x80", false},
        {"\xFF", false},
        {"ok \xC3\x28 then more text", false}, // a character broken by ASCII
        {"eight!!!\xC3\xA9", true},            // a character right after the ASCII fast path
    };
    for (const auto& [text, expected] : cases)
        for (size_t split = 0; split <= text.size(); ++split)
            EXPECT_EQ(valid(text, split), expected) << testing::PrintToString(text) << " split at " << split;
}
