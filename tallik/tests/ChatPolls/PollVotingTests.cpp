/*
 * Follows a poll from the tap to the native vote and back: how percentages and answer masks are
 * formed, when a tap sends and through which chat, what becomes of unsent ticks, and what voted,
 * retracted and search rows show. Tests act on a row, then read the recorded votes, the poll state
 * and the row. An answer travels as a mask with bit i for option i, and 0 takes the vote back. A
 * tap lets the row rebuild, so elements are looked up again afterwards.
 */
#include "PollFixture.h"

#include "Tallik/Chat/Elements/Spinner.h"
#include "Tallik/Chat/Messages/SearchMessageContext.h"

#include "TKD/Zaz/ZazState.h"

using namespace ChatPolls;
using namespace Tallik::Chat::Messages;

namespace {

std::vector<QString> titles(const std::vector<Tallik::Widgets::CMItem>& items)
{
    std::vector<QString> out;
    for (const auto& i : items) out.push_back(i.text);
    return out;
}
bool contains(const std::vector<QString>& v, const QString& s)
{
    return std::find(v.begin(), v.end(), s) != v.end();
}

} // namespace

class PollVoting : public PollFixture {};

TEST(PollResultsText, PercentagesOfVotersWithOneDecimalOrNone)
{
    struct Case {
        uint32_t counter, voters;
        const char* text;
    } cases[] = {
        {1, 3, "33.3%"},  {2, 3, "66.7%"}, {1, 2, "50%"},       {3, 3, "100%"},       {0, 3, "0%"},
        {1, 8, "12.5%"},  {1, 6, "16.7%"}, {2, 7, "28.6%"},     {1, 40, "2.5%"},      {1, 2000, "0.1%"},
        {1, 200, "0.5%"}, {0, 0, "0%"},    {199, 200, "99.5%"}, {1999, 2000, "100%"},
    };
    // One decimal is kept unless it is zero: 1 of 2 is 50%. Rounding can reach the ends: 1 of 2000
    // is 0.05 and shows as 0.1%, 1999 of 2000 is 99.95 and shows as 100%. No voters gives 0%
    // instead of a division by zero.
    for (const Case& c : cases)
        EXPECT_EQ(UIPollState::percentText(c.counter, c.voters), QString(c.text)) << c.counter << "/" << c.voters;
}

TEST(PollResultsText, OneVoterIsOneVoteMoreAreVotes)
{
    // Zero takes the singular too; the plural starts at 2.
    EXPECT_EQ(UIPollState::votesText(0), "0 Vote");
    EXPECT_EQ(UIPollState::votesText(1), "1 Vote");
    EXPECT_EQ(UIPollState::votesText(2), "2 Votes");
    EXPECT_EQ(UIPollState::votesText(3), "3 Votes");
}

TEST(PollResultsText, OnlyTheFirstThirtyOptionsEnterTheAnswerMask)
{
    // Bits 0 and 2: 1 + 4 = 5.
    EXPECT_EQ(UIPollState::_makeAnswerValue({0, 2}), 5u);
    EXPECT_EQ(UIPollState::_makeAnswerValue({29}), 1u << 29);
    // Indexes below 0 or above 29 add no bit; shifting by -1 or 64 would be undefined.
    EXPECT_EQ(UIPollState::_makeAnswerValue({30, 31, 63, 64, -1}), 0u);
    // Bits 0, 2, 30 and 31 are set; the upper two are ignored.
    EXPECT_EQ(UIPollState::_parseMyAnswers(0xC0000005u), (std::vector<int>{0, 2}));
}

TEST_F(PollVoting, ASingleAnswerPollVotesOnTheFirstTapThroughTheItemsChatNotTheSelectedOne)
{
    auto own = makeChat({.me = 1});
    // Both chats have the same user, so only the chat handle shows which one the vote went
    // through.
    auto other = makeChat({.me = 1});
    select(other);
    auto m = poll({"Pizza", "Sushi", "Tacos"}, false);
    auto p = item(m, chatContext(own));
    tap(*p, 1);
    ASSERT_EQ(votes.size(), 1u);
    EXPECT_EQ(votes[0].chat, own->handle());
    EXPECT_EQ(votes[0].message, m->handle());
    // Option 1 is bit 1: 1 << 1 = 2.
    EXPECT_EQ(votes[0].code, 2u);
    EXPECT_TRUE(p->pollState().isSending());
    // The veil takes the taps: a second tap sends nothing.
    auto taps = optionTaps(p->getWidget4Render());
    // The rebuilt row may offer no option taps at all; both outcomes must leave the vote count at
    // one.
    if (!taps.empty()) taps[0]->interaction()->onClick();
    clock().advance(0);
    EXPECT_EQ(votes.size(), 1u);
}

TEST_F(PollVoting, AMultipleAnswerPollSendsOnlyOnSubmitWhichNeedsATick)
{
    auto chat = makeChat({.me = 1});
    auto m = poll({"Mon", "Tue", "Wed"}, true);
    auto p = item(m, chatContext(chat));
    BoxElement* button = submit(p->getWidget4Render());
    ASSERT_NE(button, nullptr);
    // Without a tick the button is shown but has no interaction to click.
    EXPECT_EQ(button->interaction(), nullptr);

    tap(*p, 0);
    tap(*p, 2);
    // Option 1 is ticked and unticked again, which leaves 0 and 2.
    tap(*p, 1);
    tap(*p, 1);
    EXPECT_TRUE(votes.empty());
    EXPECT_EQ(p->pollState().answers(), (std::vector<int>{0, 2}));
    // Unsent ticks are also kept outside the item, under the message's ts.
    EXPECT_EQ(PollMessage::savedAnswers(ctx()).at(m->ts), (std::vector<int>{0, 2}));

    // The taps rebuilt the row, so the button found earlier must not be used any more.
    button = submit(p->getWidget4Render());
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->interaction(), nullptr);
    button->interaction()->onClick();
    clock().advance(0);
    ASSERT_EQ(votes.size(), 1u);
    EXPECT_EQ(votes[0].code, 5u);
    // Sending removes the saved ticks; otherwise a later item could bring them back as unsent.
    EXPECT_EQ(PollMessage::savedAnswers(ctx()).count(m->ts), 0u);
}

TEST_F(PollVoting, UnsentTicksOutliveTheItemAndGoWithTheLastUntick)
{
    auto chat = makeChat({.me = 1});
    auto m = poll({"Mon", "Tue", "Wed"}, true);
    {
        // This item dies with the scope, so the next one can get the ticks only from the saved
        // answers.
        auto p = item(m, chatContext(chat));
        tap(*p, 2);
        tap(*p, 0);
    }
    auto again = item(m, chatContext(chat));
    again->getWidget4Render();
    // Answers keep the order of the taps, not of the options.
    EXPECT_EQ(again->pollState().answers(), (std::vector<int>{2, 0}));
    tap(*again, 0);
    tap(*again, 2);
    // The last untick erases the entry itself instead of leaving an empty list under the ts.
    EXPECT_EQ(PollMessage::savedAnswers(ctx()).count(m->ts), 0u);
    EXPECT_TRUE(again->pollState().answers().empty());
}

TEST_F(PollVoting, ResultsAndTheRetractEntryUseTheItemsChatUserId)
{
    // The item's chat belongs to user 7; the selected chat's user is 1.
    auto chat = makeChat({.me = 7});
    select(makeChat({.me = 1}));
    auto m = poll({"Yes", "No"}, false);
    // User 7 has voted and user 1 has not, so a look-up with the selected chat's user would show
    // an open poll.
    setResults(*m, 7, 2, 0b01, {1, 1});
    setResults(*m, 1, 2, 0, {1, 1});
    auto p = item(m, chatContext(chat));
    Element& row = p->getWidget4Render();
    EXPECT_TRUE(p->pollState().hasVoted());
    EXPECT_TRUE(hasText(row, "50%"));
    EXPECT_TRUE(hasText(row, "2 Votes"));
    EXPECT_TRUE(optionTaps(row).empty());

    const auto items = p->contextMenuItems();
    ASSERT_TRUE(contains(titles(items), "Retract vote"));
    for (const auto& i : items)
        if (i.text == "Retract vote") i.action();
    ASSERT_EQ(votes.size(), 1u);
    EXPECT_EQ(votes[0].chat, chat->handle());
    // Retracting is a vote with an empty mask, sent through the same native call.
    EXPECT_EQ(votes[0].code, 0u);
}

TEST_F(PollVoting, RetractIsOfferedOnlyAfterAVoteAndNeverInSearchResults)
{
    auto chat = makeChat({.me = 1});
    auto m = poll({"Yes", "No"}, false);
    // The menu is asked for without building a row first, so the entry cannot depend on a drawn
    // poll.
    EXPECT_FALSE(contains(titles(item(m, chatContext(chat))->contextMenuItems()), "Retract vote"));
    setResults(*m, 1, 1, 0b10, {0, 1});
    EXPECT_TRUE(contains(titles(item(m, chatContext(chat))->contextMenuItems()), "Retract vote"));
    // The message still counts as voted here; only the search context takes the entry away.
    auto found = item(m, std::make_shared<SearchMessageContext>(chat));
    found->initAsSearchResponse();
    EXPECT_FALSE(contains(titles(found->contextMenuItems()), "Retract vote"));
}

TEST_F(PollVoting, AfterARetractionThePollIsOpenAgainWithoutTicks)
{
    auto chat = makeChat({.me = 1});
    auto m = poll({"Yes", "No"}, true);
    setResults(*m, 1, 1, 0b10, {0, 1});
    auto p = item(m, chatContext(chat));
    p->getWidget4Render();
    EXPECT_EQ(p->pollState().answers(), (std::vector<int>{1}));
    // With the map empty the native side reports no votes, as it would after a retraction.
    results.clear();
    // Without this the cached row would be returned and the new results would not be read.
    p->dropCache();
    Element& row = p->getWidget4Render();
    EXPECT_FALSE(p->pollState().hasVoted());
    EXPECT_TRUE(p->pollState().answers().empty());
    // Submit is not counted, so these are the two options.
    EXPECT_EQ(optionTaps(row).size(), 2u);
}

TEST_F(PollVoting, OptionsPastThirtyTakeNoPartInVotesOrResults)
{
    auto chat = makeChat({.me = 1});
    QStringList options;
    for (int i = 0; i < 32; ++i) options << QStringLiteral("Option %1").arg(i);
    auto m = poll(options, true);
    auto p = item(m, chatContext(chat));
    EXPECT_EQ(optionTaps(p->getWidget4Render()).size(), 30u);
    // The last option has no tap, so the state is called directly to show that it refuses the
    // index as well.
    p->pollState().choose(*p, 31);
    clock().advance(0);
    EXPECT_TRUE(p->pollState().answers().empty());

    // A mask from elsewhere with bits past 29 shows only the first thirty.
    setResults(*m, 1, 1, 0xC0000001u, {1});
    // The mask holds bits 0, 30 and 31; only bit 0 survives as an answer.
    p->dropCache();
    Element& row = p->getWidget4Render();
    EXPECT_EQ(p->pollState().answers(), (std::vector<int>{0}));
    EXPECT_EQ(p->pollState().counts().size(), 30u);
    EXPECT_TRUE(hasText(row, "100%"));
    // Options past the limit are still listed, just without a vote.
    EXPECT_TRUE(hasText(row, "Option 31"));
}

TEST_F(PollVoting, WithoutAChatOrAMessageNothingIsSentAndTheVeilDrops)
{
    auto nilMessage = poll({"A", "B"}, false, 2, "Nil?", true);
    auto p = item(nilMessage, chatContext(makeChat({.me = 1})));
    tap(*p, 0);
    EXPECT_TRUE(votes.empty());
    // The sending state must end when no vote can go out, or the veil would block the poll for
    // good.
    EXPECT_FALSE(p->pollState().isSending());

    auto q = item(poll({"A", "B"}, false), chatContext(nullptr));
    tap(*q, 1);
    EXPECT_TRUE(votes.empty());
    EXPECT_FALSE(q->pollState().isSending());
}

TEST_F(PollVoting, WhileTheVoteIsOnItsWayTheKitsWaitVeilCoversThePoll)
{
    auto chat = makeChat({.me = 1});
    auto p = item(poll({"Yes", "No"}, false), chatContext(chat));
    tap(*p, 0);
    ASSERT_TRUE(p->pollState().isSending());
    Element& row = p->getWidget4Render();
    // Sizes exist only after layout; the ring and the veil are measured below.
    row.layout(400);
    const auto rings = all<Tallik::Chat::Elements::Spinner>(row);
    ASSERT_EQ(rings.size(), 1u);
    EXPECT_EQ(rings[0]->size(), QSizeF(45, 45));
    // The kit's wait indicator: a stroke of 2.
    EXPECT_DOUBLE_EQ(rings[0]->painter().strokeWidth, 2.0);
    // White at 144 of 255 over what is below.
    Element* veil = rings[0]->parent();
    ASSERT_NE(veil, nullptr);
    // Over black, white at alpha 144 gives 144 in each channel, so the pixel reads the veil's
    // opacity directly.
    QImage under(veil->size().toSize(), QImage::Format_ARGB32);
    under.fill(Qt::black);
    {
        // The inner scope ends the painter before the image is read.
        QPainter painter(&under);
        veil->paint(painter);
    }
    const QColor corner = under.pixelColor(1, 1);
    EXPECT_NEAR(corner.red(), 144, 1);
    EXPECT_NEAR(corner.blue(), 144, 1);
}

TEST_F(PollVoting, SearchResultsShowThePollWithoutTaps)
{
    auto chat = makeChat({.me = 1});
    auto p = item(poll({"A", "B"}, true), std::make_shared<SearchMessageContext>(chat));
    p->initAsSearchResponse();
    EXPECT_TRUE(optionTaps(p->getWidget4Render()).empty());
}

TEST_F(PollVoting, CopiedOptionsAreBulletsAndPercentagesIndentedDashes)
{
    namespace H = Tallik::Chat::History;
    auto chat = makeChat({.me = 1});
    auto m = poll({"Pizza", "Sushi"}, false);
    // Finds a paragraph by its part code, since the same row holds the question, options and
    // results.
    const auto paragraph = [](Element& row, int64_t part) -> ChatRenderParagraph* {
        for (auto* p : all<ChatRenderParagraph>(row))
            if (p->textKey.partCode == part) return p;
        return nullptr;
    };
    auto open = item(m, chatContext(chat));
    Element& choosing = open->getWidget4Render();
    ChatRenderParagraph* option = paragraph(choosing, H::SelectionKey::pollOption(1));
    ASSERT_NE(option, nullptr);
    EXPECT_EQ(option->textKey.msgId, int64_t(m->ts));
    // The provider gets the full text and a character range: 0 to 3 of "Sushi" copies "Sus". An
    // empty range copies nothing, not even the bullet.
    EXPECT_EQ(option->provider("Sushi", 0, 3), std::optional<QString>("  * Sus\n"));
    EXPECT_EQ(option->provider("Sushi", 2, 2), std::nullopt);
    EXPECT_NE(paragraph(choosing, H::SelectionKey::kPollQuestion), nullptr);

    setResults(*m, 1, 2, 0b01, {1, 1});
    auto voted = item(m, chatContext(chat));
    // With results the line break moves: the option's text ends without one and the percentage
    // line carries it.
    Element& results = voted->getWidget4Render();
    EXPECT_EQ(paragraph(results, H::SelectionKey::pollOption(0))->provider("Pizza", 0, 5),
              std::optional<QString>("  * Pizza"));
    ChatRenderParagraph* percent = paragraph(results, H::SelectionKey::pollResult(0));
    ASSERT_NE(percent, nullptr);
    EXPECT_EQ(percent->provider("50%", 0, 3), std::optional<QString>("    - 50%\n"));
}
