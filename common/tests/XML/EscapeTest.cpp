/*
 * Checks the escaping of the five XML entities and its reverse. appendEscaped replaces both kinds
 * of quote, while appendEscapedText leaves them alone; these and decodeEntities add to the given
 * string, and decoded returns a new one.
 */
#include "XML/Escape.h"

#include <gtest/gtest.h>

namespace {

TEST(Escape, AllFiveEntities)
{
    std::string out = "x";
    XML::appendEscaped(out, std::string("a\"b&c'd<e>f"));
    EXPECT_EQ(out, "xa&quot;b&amp;c&apos;d&lt;e&gt;f");
    out.clear();
    XML::appendEscaped(out, "<'>");
    EXPECT_EQ(out, "&lt;&apos;&gt;");
    out.clear();
    XML::escapeChar(out, '&');
    XML::escapeChar(out, 'z');
    EXPECT_EQ(out, "&amp;z");
}

TEST(Escape, TextFormKeepsQuotes)
{
    std::string out;
    XML::appendEscapedText(out, std::string("a\"b&c'd<e>f"));
    EXPECT_EQ(out, "a\"b&amp;c'd&lt;e&gt;f");
    out.clear();
    XML::appendEscapedText(out, "'&'");
    EXPECT_EQ(out, "'&amp;'");
}

TEST(Escape, StopsAtZeroByte)
{
    // The explicit length keeps the zero byte and what follows it in the input; the escaping ends
    // there all the same.
    std::string out;
    XML::appendEscaped(out, std::string("a<\0b>", 5));
    XML::appendEscapedText(out, std::string("c\0d", 3));
    EXPECT_EQ(out, "a&lt;c");
}

TEST(Escape, DecodeEntities)
{
    // Decoding is a single pass, so "&amp;amp;" gives "&amp;" and not "&". Numeric references,
    // unknown names and unfinished entities stay as they are.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"&amp;&quot;&apos;&lt;&gt;", "&\"'<>"},
        {"a &amp;amp; b", "a &amp; b"},
        {"&#38; &#x26; &nbsp; & &;", "&#38; &#x26; &nbsp; & &;"},
        {"cut &am", "cut &am"},
        {"end &", "end &"},
        {"&&lt;", "&<"},
        {"", ""},
    };
    for (const Case& c : cases) {
        std::string out = "=";
        XML::decodeEntities(out, c.in);
        EXPECT_EQ(out, std::string("=") + c.out) << c.in;
        EXPECT_EQ(XML::decoded(c.in), c.out);
    }
}

TEST(Escape, RoundTrip)
{
    std::string text = "<tag a=\"1\">R&D 'x'</tag>";
    std::string escaped;
    XML::appendEscaped(escaped, text);
    EXPECT_EQ(XML::decoded(escaped), text);
}

} // namespace
