// The text tokeniser (words and links) and the client's link finder built on it.
#include "ClientSupport/ClientHarness.h"
#include "ZAZ/UI/Chats/AMessage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ZAZ::UI::AMessage;

// "text|" for plain tokens, "<link>" for links.
std::string tokens(const std::string& text)
{
    AMessage::TextScanner s{Utils::StrSlice(text.data(), static_cast<int32_t>(text.size())), 0};
    AMessage::TextToken t;
    std::string out;
    while (AMessage::nextTextToken(s, t)) out += t.isLink ? "<" + t.text.str() + ">|" : t.text.str() + "|";
    return out;
}

TEST(TextTokens, WordsAndLinks)
{
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"", ""},
        {"www.a.b", "www.a.b|"}, // at most 8 bytes: one plain token
        {"https://", "https://|"},
        {"see https://example.com now", "see |<https://example.com>| now|"},
        {"(http://example.com/x) and more", "(|<http://example.com/x>|) and more|"},
        {"Read www.example.org.", "Read |<www.example.org>|.|"},
        {"\"https://q.example/a b\" end", "\"|<https://q.example/a>| b\" end|"},
        {"x \"HTTPS://Q.EXAMPLE/a\"b c d e", "x \"|<HTTPS://Q.EXAMPLE/a>|\"b c d e|"},
        {"plain words only, nothing else here", "plain words only, nothing else here|"},
        {"a:www.example.com/path", "a:|<www.example.com/path>|"},
        {"Pictures: https://example.org/gallery, the rest", "Pictures: |<https://example.org/gallery>|, the rest|"},
        {"see https://example.org/a?! ok", "see |<https://example.org/a>|?! ok|"},
        {"see https://example.org/a; ok", "see |<https://example.org/a>|; ok|"},
        {"is it https://example.org/a? yes", "is it |<https://example.org/a>|? yes|"},
        {"end https://example.org/a...", "end |<https://example.org/a>|...|"},
        {"(see https://example.org/a) and", "(see |<https://example.org/a>|) and|"},
        {"see https://example.org/Foo_(bar) ok", "see |<https://example.org/Foo_(bar)>| ok|"},
        {"see https://example.org/Foo_(bar)), ok", "see |<https://example.org/Foo_(bar)>|), ok|"},
        {"as said: https://example.org/a/b/ ok", "as said: |<https://example.org/a/b/>| ok|"},
        {"q https://example.org/a?x=1 ok", "q |<https://example.org/a?x=1>| ok|"},
        {"say https://example.org/'s, ok", "say |<https://example.org/'s>|, ok|"},
    };
    for (const Case& c : cases) EXPECT_EQ(tokens(c.text), c.expected) << c.text;
}

TEST(TextTokens, TokenKnowsItsLastByte)
{
    const std::string text = "word, https://example.com/";
    AMessage::TextScanner s{Utils::StrSlice(text.data(), static_cast<int32_t>(text.size())), 0};
    AMessage::TextToken t;
    ASSERT_TRUE(AMessage::nextTextToken(s, t));
    EXPECT_EQ(t.last, ' ');
    ASSERT_TRUE(AMessage::nextTextToken(s, t));
    EXPECT_TRUE(t.isLink);
    EXPECT_EQ(t.last, '/');
    EXPECT_FALSE(AMessage::nextTextToken(s, t));
}

class LinkFinder : public ::testing::Test {
protected:
    void SetUp() override
    {
        w.ui.run([&] { client = std::make_unique<ClientTest::RecordingClient>(w.io.loop, w.ui, w.clock); });
    }
    void TearDown() override
    {
        w.ui.run([&] { client->shutdown(); });
        w.settle();
        w.ui.run([&] { client.reset(); });
        w.settle();
    }

    std::vector<std::string> find(const std::string& text)
    {
        std::vector<std::string> links;
        w.ui.run([&] { client->findLinks(text, links); });
        return links;
    }

    ClientTest::World w;
    std::unique_ptr<ClientTest::RecordingClient> client;
};

TEST_F(LinkFinder, Cases)
{
    using V = std::vector<std::string>;
    struct Case {
        const char* name;
        std::string text;
        V expected;
    } cases[] = {
        {"three distinct", "https://a.example/1 http://b.example/2 and https://c.example/3",
         V{"https://a.example/1", "http://b.example/2", "https://c.example/3"}},
        {"four distinct give none", "https://a.example/1 https://b.example/2 https://c.example/3 https://d.example/4",
         V{}},
        {"a repeat counts once", "https://a.example/1 then https://a.example/1 again", V{"https://a.example/1"}},
        {"repeats do not reach four", "https://a.example/1 https://b.example/2 https://a.example/1 https://c.example/3",
         V{"https://a.example/1", "https://b.example/2", "https://c.example/3"}},
        {"www gets https", "go to www.example.com.", V{"https://www.example.com"}},
        {"a trailing comma is the sentence's", "the pictures: https://example.org/gallery, enjoy",
         V{"https://example.org/gallery"}},
        {"WWW too", "go to WWW.EXAMPLE.COM now", V{"https://WWW.EXAMPLE.COM"}},
        {"no links", "nothing to see here at all", V{}},
        {"4096 bytes", "https://a.example/" + std::string(4096 - 19, 'x') + " ",
         V{"https://a.example/" + std::string(4096 - 19, 'x')}},
        {"4097 bytes give none", "https://a.example/" + std::string(4097 - 19, 'x') + " ", V{}},
    };
    for (const Case& c : cases) EXPECT_EQ(find(c.text), c.expected) << c.name;
}

} // namespace
