/*
 * Checks the tokens HtmlIterator finds in a piece of HTML and what it logs about broken markup.
 * tokens() runs the iterator to its end and describe() turns each token into a short string, so a
 * test can compare whole lists. Plain text gives no token of its own; it has to be recovered from
 * the positions around it.
 */
#include "Utils/HtmlIterator.h"

#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Utils::HtmlIterator;

// One token as text: kind, name and attributes ("name=value", "name" without '=').
std::string describe(const HtmlIterator::Token& t)
{
    // The kind appears as its number; in the tables below 1 is a start tag, 2 an end tag, 3 a
    // self-closing tag and 4 a character entity.
    std::string s = std::to_string(t.kind) + ":" + t.name.str();
    for (const auto& a : t.attributes) {
        s += " " + a.name.str();
        // A null value means there was no '=', while href="" has an empty value that is not null
        // and prints as "href=".
        if (!a.value.isNull()) s += "=" + a.value.str();
    }
    return s;
}

std::vector<std::string> tokens(const std::string& html)
{
    HtmlIterator it{Utils::StrSlice(html)};
    std::vector<std::string> out;
    for (;;) {
        const auto& t = it.next();
        if (t.kind == HtmlIterator::EndOfText) break;
        out.push_back(describe(t));
    }
    return out;
}

// A slash right before '>' closes the tag even after an unquoted value, but elsewhere in a value
// it is kept, as in href=/a.png. Well-formed input must log nothing.
TEST(HtmlIteratorTest, Tokens)
{
    struct Case {
        std::string html;
        std::vector<std::string> tokens;
    } cases[] = {
        {"<link rel=\"icon\" href=/a.png>", {"1:link rel=icon href=/a.png"}},
        {"<br/>", {"3:br"}},
        {"<br />", {"3:br"}},
        {"<img src=x.png/>", {"3:img src=x.png"}},
        {"</ div >", {"2:div"}},
        {"&amp;", {"4:amp"}},
        {"text <b>bold</b> &lt; more", {"1:b", "2:b", "4:lt"}},
        {"<input disabled value='a b' x = \"1\">", {"1:input disabled value=a b x=1"}},
        {"<a href=\"\">", {"1:a href="}},
        {"<meta\n\tcharset=utf-8\r\n>", {"1:meta charset=utf-8"}},
        {"<p a=\"it's\" b='say \"hi\"'>", {"1:p a=it's b=say \"hi\""}},
        {"<a / b>", {"1:a b"}},
        {"", {}},
        {"no tags at all", {}},
    };
    for (const Case& c : cases) {
        TestSupport::LogCapture log;
        EXPECT_EQ(tokens(c.html), c.tokens) << c.html;
        EXPECT_TRUE(log.records().empty()) << c.html;
    }
}

TEST(HtmlIteratorTest, TokenStartsAndPositionRecoverTheText)
{
    const std::string html = "ab<i>cd</i>";
    HtmlIterator it{Utils::StrSlice(html)};
    const auto& t1 = it.next();
    EXPECT_EQ(t1.start, html.data() + 2);
    EXPECT_EQ(it.position(), html.data() + 5);
    const auto& t2 = it.next();
    // The text between two tags runs from the position after the first token, offset 5, to the
    // start of the next, offset 7.
    EXPECT_EQ(std::string(html.data() + 5, t2.start), "cd");
    EXPECT_EQ(it.next().kind, HtmlIterator::EndOfText);
    const auto& end = it.next();
    EXPECT_EQ(end.kind, HtmlIterator::EndOfText); // and keeps returning it
    EXPECT_TRUE(end.name.empty());
    EXPECT_TRUE(end.attributes.empty());
}

// Reading can go on after a broken tag: in the second case the unclosed quote spoils <a>, yet <b>
// is still found. The logged excerpt is at most 16 characters long, which cuts the last case off
// after "0123".
TEST(HtmlIteratorTest, BadConstructsAreLoggedAndSkipped)
{
    struct Case {
        std::string html;
        std::vector<std::string> tokens;
        std::vector<std::string> logs;
    } cases[] = {
        {"<a href=\"x>", {}, {"Bad HTML start tag near [<a href=\"x>]"}},
        {"<a href=\"x><b>", {"1:b"}, {"Bad HTML start tag near [<a href=\"x><b>]"}},
        {"<div class=x", {}, {"Bad HTML start tag near [<div class=x]"}},
        {"x < \t", {}, {"Bad HTML start tag sequence near [< \t]"}},
        {"</a b><i>", {"1:i"}, {"Bad HTML end tag near [</a b><i>]"}},
        {"</a", {}, {"Bad HTML end tag near [</a]"}},
        {"&amp <b>", {}, {"Bad HTML special char near [&amp <b>]"}},
        {"<link href=\"0123456789abcdefghij", {}, {"Bad HTML start tag near [<link href=\"0123]"}},
    };
    for (const Case& c : cases) {
        TestSupport::LogCapture log;
        EXPECT_EQ(tokens(c.html), c.tokens) << c.html;
        EXPECT_EQ(log.texts(Log::FLT), c.logs) << c.html;
        for (const auto& r : log.records()) EXPECT_EQ(Utils::StrSlice(r.file).baseName().str(), "HtmlIterator.cpp");
    }
}

} // namespace
