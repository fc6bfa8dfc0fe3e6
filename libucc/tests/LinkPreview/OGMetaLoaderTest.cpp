// The Open Graph scanner of OGMetaLoader over page texts: tags and attributes in any order and
// case, repeated texts joined and the first of repeated images, the stop at the body element, character references and the
// refusal of text that is not strict UTF-8.
#include "ZAZ/UI/Chats/OGMetaLoader.h"
#include "ASIO/EventLoop.h"
#include "RefObj.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using ZAZ::UI::OGMetaLoader;

// Feeds page texts straight to OGMetaLoader's parser and compares the four texts it extracts, with
// no page being fetched. Each case goes through scan(), which builds a new loader, so nothing
// joined or kept from one page reaches the next. An empty string stands both for a tag that was
// not found and for a text that was refused, which is why the UTF-8 test also looks at the log.
// The last test checks the page name used in those log lines without scanning anything.
struct Scan {
    std::string title, ogTitle, ogDescription, ogImage;
};

// The loop is only there because the loader needs one. It is declared first so that it outlives
// the loader.
Scan scan(const std::string& page)
{
    ASIO::EventLoop loop(false);
    auto loader = makeRef<OGMetaLoader>(loop);
    // Set before parsing because the log lines about refused texts name the page by this URL.
    loader->pageURL = "https://pages.test/p";
    loader->parsePage(page);
    return {loader->title, loader->ogTitle, loader->ogDescription, loader->ogImage};
}

// The pairs to keep in step are property and name: property gives the key wherever it stands in
// the tag. Input cut short is treated by kind: an open quoted value keeps what was read ("cut"),
// while a title without its closing tag gives nothing. A key without content leaves its field free
// for a later tag.
TEST(OGScanner, TagsAndAttributesInAnyOrderAndCase)
{
    struct Case {
        const char* name;
        const char* page;
        // Expected texts in the order title, ogTitle, ogDescription, ogImage.
        Scan expected;
    } cases[] = {
        {"property first", "<meta property=\"og:title\" content=\"T\">", {"", "T", "", ""}},
        {"content first", "<meta content=\"T\" property=\"og:title\">", {"", "T", "", ""}},
        {"name gives the key", "<meta name=\"og:description\" content=\"D\">", {"", "", "D", ""}},
        {"property wins over an earlier name",
         "<meta name=\"og:title\" property=\"og:image\" content=\"I\">",
         {"", "", "", "I"}},
        {"property wins over a later name",
         "<meta property=\"og:image\" name=\"og:title\" content=\"I\">",
         {"", "", "", "I"}},
        {"upper case everywhere", "<META PROPERTY=\"OG:TITLE\" CONTENT=\"T\">", {"", "T", "", ""}},
        {"single quotes and blanks around =", "<meta property = 'og:title'\tcontent =\n'It''s'>", {"", "It", "", ""}},
        {"unquoted values keep their slashes",
         "<meta property=og:image content=https://img.test/a/b.png>",
         {"", "", "", "https://img.test/a/b.png"}},
        {"self-closing tag",
         "<meta property=\"og:title\" content=\"T\"/><meta property=\"og:image\" content=\"I\" />",
         {"", "T", "", "I"}},
        {"blank after <", "< meta property=\"og:title\" content=\"T\">", {"", "T", "", ""}},
        {"other keys ignored",
         "<meta property=\"og:type\" content=\"x\"><meta name=\"description\" content=\"y\">",
         {"", "", "", ""}},
        {"no key", "<meta content=\"T\">", {"", "", "", ""}},
        {"key without content",
         "<meta property=\"og:title\"><meta property=\"og:title\" content=\"Second\">",
         {"", "Second", "", ""}},
        {"meta-like tag names are not meta", "<metadata property=\"og:title\" content=\"T\">", {"", "", "", ""}},
        {"title element", "<head><title lang=\"en\">\n  A  page \n</title></head>", {"A  page", "", "", ""}},
        {"TITLE in upper case", "<TITLE>Up</TITLE>", {"Up", "", "", ""}},
        {"title never closed", "<title>Open", {"", "", "", ""}},
        {"close without open", "</title><title>X</title>", {"X", "", "", ""}},
        {"repeated texts are joined, a repeated image keeps the first",
         "<meta property=\"og:image\" content=\"1.png\"><meta property=\"og:image\" content=\"2.png\">"
         "<meta property=\"og:title\" content=\"A\"><meta name=\"og:title\" content=\"B\"><title>T1</title><title>T2</title>",
         {"T1T2", "AB", "", "1.png"}},
        {"repeated descriptions are joined",
         "<meta property=\"og:description\" content=\" one \"><meta name=\"og:description\" content=\"two\">",
         {"", "", "onetwo", ""}},
        {"body ends the scan",
         "<head><title>T</title></head><BODY class=\"x\"><meta property=\"og:title\" content=\"late\">",
         {"T", "", "", ""}},
        {"quoted value running to the end", "<meta property=\"og:title\" content=\"cut", {"", "cut", "", ""}},
        {"tag running to the end", "<meta property=\"og:title\" content=", {"", "", "", ""}},
        {"a lone <", "<", {"", "", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Scan s = scan(c.page);
        EXPECT_EQ(s.title, c.expected.title);
        EXPECT_EQ(s.ogTitle, c.expected.ogTitle);
        // Repeated descriptions show that each part is trimmed before it is joined: " one " and
        // "two" give "onetwo", with no blank between them.
        EXPECT_EQ(s.ogDescription, c.expected.ogDescription);
        EXPECT_EQ(s.ogImage, c.expected.ogImage);
    }
}

// Decoded output is not read again: "&amp;lt;" becomes "&lt;" and stays so. A reference without
// its semicolon, without digits or with a wrong digit is left as written. Zero, surrogates and
// values above 0x10FFFF become U+FFFD (EF BF BD). 0x100000041 is there for overflow: cut to 32
// bits it would be 0x41 and pass as "A".
TEST(OGScanner, CharacterReferencesDecodeInOnePass)
{
    struct Case {
        const char* content;
        const char* decoded;
    } cases[] = {
        {"&amp;lt;", "&lt;"},
        {"&#x41;&#65;&#X42;", "AAB"},
        {"&#65", "&#65"},
        {"&#65x;", "&#65x;"},
        {"&#;&#x;&#", "&#;&#x;&#"},
        {"&#x0000000041;", "A"},
        {"&#0;", "\xEF\xBF\xBD"},
        {"&#xD800;&#57343;", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"&#x10FFFF;", "\xF4\x8F\xBF\xBF"},
        {"&#x110000;", "\xEF\xBF\xBD"},
        {"&#99999999999999999999999;", "\xEF\xBF\xBD"},
        {"&#x100000041;", "\xEF\xBF\xBD"},
        {"&#128077;", "\xF0\x9F\x91\x8D"},
        {"&lt;&gt;&quot;&apos;&nbsp;", "<>\"' "},
        {"&AMP;&Lt;", "&<"},
        {"&cent;&pound;&yen;&euro;&copy;&reg;", "\xC2\xA2\xC2\xA3\xC2\xA5\xE2\x82\xAC\xC2\xA9\xC2\xAE"},
        {"&amp", "&amp"},
        {"&unknown; & &&", "&unknown; & &&"},
        {"  padded\t", "padded"},
        {"&nbsp;x&nbsp;", " x "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        // The content stands between double quotes, so a case can't contain a bare one; it has to
        // use &quot;. Blanks at the ends are trimmed before decoding, which is why those made from
        // &nbsp; survive.
        const Scan s = scan(std::string("<meta property=\"og:description\" content=\"") + c.content + "\">");
        EXPECT_EQ(s.ogDescription, c.decoded);
    }
}

// Strict means that the shortest form is required too: C0 AF would decode to "/" in a lax decoder
// but is refused here. F4 8F BF BF is the last code point allowed, and F4 90 80 80 is the first
// one beyond it.
TEST(OGScanner, TextThatIsNotStrictUtf8IsDroppedAndLogged)
{
    struct Case {
        const char* name;
        const char* text;
        bool kept;
    } cases[] = {
        {"ASCII", "plain", true},
        {"two, three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x91\x8D", true},
        {"highest code point", "\xF4\x8F\xBF\xBF", true},
        {"ISO-8859-1 byte", "caf\xE9", false},
        {"overlong two bytes", "\xC0\xAF", false},
        {"overlong three bytes", "\xE0\x80\xAF", false},
        {"overlong four bytes", "\xF0\x80\x80\xAF", false},
        {"surrogate", "\xED\xA0\x80", false},
        {"above U+10FFFF", "\xF4\x90\x80\x80", false},
        {"five-byte form", "\xF8\x88\x80\x80\x80", false},
        {"six-byte form", "\xFC\x84\x80\x80\x80\x80", false},
        {"truncated", "\xE2\x82", false},
        {"stray continuation", "\x80", false},
        {"bad continuation", "\xE2\x28\xA1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Must exist before the scan to catch its lines, and is new for each case so that an
        // earlier refusal can't satisfy a later check.
        TestSupport::LogCapture log;
        const Scan s =
            scan(std::string("<title>") + c.text + "</title><meta property=\"og:title\" content=\"" + c.text + "\">");
        // One bad sequence drops the whole text: "caf\xE9" gives an empty title, not "caf".
        EXPECT_EQ(s.title, c.kept ? c.text : "");
        EXPECT_EQ(s.ogTitle, c.kept ? c.text : "");
        // The title and the og:title are checked separately and each logs its own line; text that
        // is kept must log neither.
        EXPECT_EQ(log.has("OGMetaLoader not UTF8 title in [https://pages.test]"), !c.kept);
        EXPECT_EQ(log.has("OGMetaLoader not UTF8 og:title in [https://pages.test]"), !c.kept);
    }
}

// User info, port, path, query and fragment are all left out, so that tokens and passwords in a
// link stay out of the log. A line break becomes "?", which keeps the entry on one line. The
// colons inside an IPv6 address in brackets must not be taken for the start of the port.
TEST(OGScanner, LogLinesNameAPageByItsSchemeAndHostOnly)
{
    const struct {
        const char* url;
        const char* shown;
    } cases[] = {
        {"https://pages.test/p?token=secret#f", "https://pages.test"},
        {"http://user:pw@pages.test:8080/p", "http://pages.test"},
        {"https://[::1]:8443/p", "https://[::1]"},
        {"https://pages.test?q=1", "https://pages.test"},
        {"https://pages.test\nFLT forged/p", "https://pages.test?FLT forged"},
        {"not a url", "a URL without scheme"},
    };
    // Text without a scheme gives a fixed phrase instead of any part of the input.
    for (const auto& c : cases) EXPECT_EQ(OGMetaLoader::schemeAndHost(c.url), c.shown) << c.url;
}

} // namespace
