/*
 * Checks the helpers that make outside or private text fit for the log, by escaping and cutting it
 * or by replacing it with a masked or much shorter form. They work on their arguments alone, so
 * each test is a table or a few direct comparisons of input and expected output.
 */
#include "Log/Redact.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(RedactTest, OutsideTextIsCutAndEscapedToOneLine)
{
    // max counts input bytes, not escaped output. With max 4, ten digits keep four and report 6
    // more; ab plus a three-byte character keeps only ab, as that character would end at byte 5.
    const struct {
        std::string text;
        size_t max;
        std::string expect;
    } cases[] = {
        {"plain text", 200, "plain text"},
        {"", 200, ""},
        {"line\n[2026-01-01 00:00:00.000] [    MAIN] [FLT] forged", 200,
         "line\\n[2026-01-01 00:00:00.000] [    MAIN] [FLT] forged"},
        {"cr\r tab\t back\\slash", 200, "cr\\r tab\\t back\\\\slash"},
        {std::string("nul\0bel\x07"
                     "del\x7F",
                     12),
         200, "nul\\x00bel\\x07del\\x7F"},
        {"nel\xC2\x85 ls\xE2\x80\xA8 ps\xE2\x80\xA9", 200, "nel\\xC2\\x85 ls\\u2028 ps\\u2029"},
        {"stray \xFF byte", 200, "stray \\xFF byte"},
        {"gr\xC3\xBC\xC3\x9F \xE4\xBD\xA0\xE5\xA5\xBD \xF0\x9F\x98\x80", 200,
         "gr\xC3\xBC\xC3\x9F \xE4\xBD\xA0\xE5\xA5\xBD \xF0\x9F\x98\x80"},
        {"0123456789", 4, "0123...(+6 bytes)"},
        // A character is never cut in two.
        {"ab\xE4\xBD\xA0", 4, "ab...(+3 bytes)"},
        {std::string(70000, 'x'), 200, std::string(200, 'x') + "...(+69800 bytes)"},
    };
    for (const auto& c : cases) {
        // Names the failing case by its first 40 bytes, as one text is 70000 long.
        SCOPED_TRACE(c.text.substr(0, 40));
        EXPECT_EQ(Log::outsideText(c.text, c.max), c.expect);
    }
}

TEST(RedactTest, NumbersKeepOnlyTheirLastDigits)
{
    // Separators are dropped and a leading plus is kept. Eleven digits give nine stars and the
    // last two digits; with four digits or fewer all are hidden.
    const struct {
        const char* number;
        const char* expect;
    } cases[] = {
        {"+12015550188", "+*********88"},
        {"+1 (201) 555-0188", "+*********88"},
        {"2015550188", "********88"},
        {"12345", "***45"},
        {"1234", "****"},
        {"101", "***"},
        {"", ""},
        {"no digits\n", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Log::maskedNumber(c.number), c.expect) << c.number;
}

TEST(RedactTest, UrlsKeepSchemeAndHostOnly)
{
    // User name, path and query go, while the port stays. A scheme without slashes keeps nothing
    // after its colon. A host with a space is replaced by its length, 12 for "ex ample.org", and
    // text without a valid scheme by its whole length.
    const struct {
        const char* url;
        const char* expect;
    } cases[] = {
        {"https://example.org/gallery?q=secret#frag", "https://example.org"},
        {"https://user:pw@files.example.org:8443/f/abc?sig=XYZ&exp=1", "https://files.example.org:8443"},
        {"http://[::1]:8080/x", "http://[::1]:8080"},
        {"HTTPS://Example.org", "HTTPS://Example.org"},
        {"tel:+12015550188", "tel:"},
        {"mailto:someone@example.org", "mailto:"},
        {"https://ex ample.org/\n", "https://<12 bytes>"},
        {"no url at all", "<13 bytes>"},
        {"1http://x", "<9 bytes>"},
        {"", "<0 bytes>"},
    };
    for (const auto& c : cases) EXPECT_EQ(Log::urlHost(c.url), c.expect) << c.url;
}

TEST(RedactTest, PrivateTextIsItsLength)
{
    EXPECT_EQ(Log::textSize("Meet me at 5"), "<12 bytes>");
    EXPECT_EQ(Log::textSize(""), "<0 bytes>");
}

} // namespace
