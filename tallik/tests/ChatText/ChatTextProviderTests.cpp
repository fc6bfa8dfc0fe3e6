/*
 * Checks what a selected range turns into when it is copied. The providers are first called
 * directly with a text and a start and end offset, then reached through a paragraph whose
 * selectable is told to select all and asked for its content. The results differ in whether a line
 * break is added, whether lines are quoted, and whether anything is copied at all.
 */
#include "Tallik/Chat/History/ChatTextProviders.h"

#include "ChatTextFixture.h"
#include "TKD/Zaz/ZazMessage.h"

#include <gtest/gtest.h>

using namespace Tallik::Chat::History;

namespace {

// The range is half open in "hello world", which is 11 long: 6 to 11 is "world" and touches the
// end, so a line break follows, while 0 to 5 stops short and gets none.
struct ProviderCase {
    const char* name;
    int start;
    int end;
    std::optional<QString> expected;
};

// By name: the default printer reads the padding bytes too.
void PrintTo(const ProviderCase& c, std::ostream* os)
{
    *os << c.name;
}

class NewLineProvider : public ::testing::TestWithParam<ProviderCase> {};

TEST_P(NewLineProvider, CopiesThePieceWithALineBreakOnlyWhenItReachesTheEnd)
{
    const ProviderCase& c = GetParam();
    EXPECT_EQ(ChatText::addNewLineToEndProvider("hello world", c.start, c.end), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, NewLineProvider,
                         ::testing::Values(ProviderCase{"to the end", 6, 11, "world\n"},
                                           ProviderCase{"whole", 0, 11, "hello world\n"},
                                           ProviderCase{"before the end", 0, 5, "hello"},
                                           ProviderCase{"empty at the end", 11, 11, ""},
                                           ProviderCase{"empty inside", 3, 3, ""}));

class MessageProviders : public ChatTextTests::ChatTextFixture {
protected:
    // Both texts are the same, so a difference between the two providers' results comes from the
    // provider and not from the message's content.
    std::shared_ptr<TKD::Zaz::ZazMessage> message()
    {
        auto m = std::make_shared<TKD::Zaz::ZazMessage>(ctx(), nullptr);
        m->text = "first\nsecond";
        m->altText = "first\nsecond";
        return m;
    }
};

TEST_F(MessageProviders, AnAlternativeTextCopiesQuotedAndAMainTextPlainUnlessItIsAQuotedCopy)
{
    const QString text = "first\nsecond";
    const auto msg = message();
    // The text is 5 + 1 + 6 = 12 units long, so 0 to 12 covers both lines, and the quoting marks
    // each of them.
    EXPECT_EQ(MsgAltTextProvider(msg)(text, 0, 12), "> first\n> second\n");
    EXPECT_EQ(MsgMainTextProvider(msg)(text, 0, 12), "first\nsecond\n");
    EXPECT_EQ(MsgMainTextProvider(msg)(text, 0, 5), "first\n") << "a message text always ends with a line break";

    auto quotedCopy = std::make_shared<TKD::Zaz::ZazMessage>(ctx(), nullptr);
    // A root message is what switches the main text provider to quoting. This message gets no text
    // of its own: the quoted lines come from the text passed in the call.
    quotedCopy->rootMsg = msg;
    EXPECT_EQ(MsgMainTextProvider(quotedCopy)(text, 0, 12), "> first\n> second\n");

    // An empty range gives no content here, inside the text as well as at its end.
    EXPECT_EQ(MsgAltTextProvider(msg)(text, 4, 4), std::nullopt);
    EXPECT_EQ(MsgMainTextProvider(msg)(text, 12, 12), std::nullopt);
    EXPECT_EQ(ChatText::zeroContanetProvide(text, 0, 12), std::nullopt);
}

TEST_F(MessageProviders, AParagraphWithoutAProviderCopiesThroughTheNewLineProvider)
{
    auto p = make("hello world");
    ASSERT_NE(p->selectable(), nullptr);
    p->selectable()->dispatchSelectionEvent(ChatTextSelectionEvent::of(ChatTextSelectionEvent::Type::selectAll));
    EXPECT_EQ(p->selectable()->getSelectedContent(), "hello world\n");

    auto date = ChatText::text("Today", style());
    // The provider decides only what is copied. The selection itself still covers the text, so the
    // geometry and the content are checked apart.
    date.selectedContentProvider = &ChatText::zeroContanetProvide;
    auto divider = place(date, 300, &registrar);
    divider->selectable()->dispatchSelectionEvent(ChatTextSelectionEvent::of(ChatTextSelectionEvent::Type::selectAll));
    EXPECT_EQ(divider->selectable()->geometry().status, ChatTextSelectionStatus::uncollapsed) << "highlighted";
    EXPECT_EQ(divider->selectable()->getSelectedContent(), std::nullopt) << "but never copied";
}

} // namespace
