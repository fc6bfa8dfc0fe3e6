// Two real programs in their private chat: A reacts to one of Bob's messages from its hover
// buttons and Bob sees the balloon; A sends a poll made in the new-poll dialog, Bob and then A
// vote, and both see the results. Each step grabs both screens and checks what the service stored.
#include "ChatIntegration/ChatSteps.h"

#include <QImage>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace ChatRun;

using ChatPollRunTest = TwoSides;

constexpr QRgb kHeart = 0xFFFF5F5F;          // the heart of the reaction sprite
constexpr QRgb kCheckBoxBorder = 0xFFE4E5E7; // the ring of a poll option's empty check box

// The pixels of a grab that differ between two grabs, inside the row's band: their bounding box.
std::optional<QRect> changedIn(const std::string& before, const std::string& after, const Row& row)
{
    const QImage a(QString::fromStdString(before)), b(QString::fromStdString(after));
    if (a.size() != b.size()) return std::nullopt;
    QRect box;
    for (int y = std::max(0, row.y); y < std::min(a.height(), row.y + row.h); ++y)
        for (int x = std::max(0, row.x); x < std::min(a.width(), row.x + row.w); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) box |= QRect(x, y, 1, 1);
    if (box.isNull()) return std::nullopt;
    return box;
}

// The middles of the runs of rows holding that colour in the row's band, top to bottom (runs
// apart by more than 4 px): one per poll option's check box.
std::vector<QPoint> colourRuns(const std::string& grabPath, const Row& row, QRgb colour)
{
    const QImage image(QString::fromStdString(grabPath));
    std::vector<QPoint> out;
    int first = -1, last = -1;
    long sx = 0, n = 0;
    const auto close = [&] {
        if (n) out.emplace_back(int(sx / n), (first + last) / 2);
        sx = n = 0;
    };
    for (int y = std::max(0, row.y); y < std::min(image.height(), row.y + row.h); ++y) {
        long rx = 0, rn = 0;
        for (int x = std::max(0, row.x); x < std::min(image.width(), row.x + row.w); ++x)
            if ((image.pixel(x, y) | 0xFF000000) == colour) rx += x, ++rn;
        if (!rn) continue;
        if (last >= 0 && y - last > 4) close();
        if (!n) first = y;
        last = y, sx += rx, n += rn;
    }
    close();
    return out;
}

void clickAt(const AppSide& side, QPoint at)
{
    side.xdotool({"mousemove", std::to_string(at.x()), std::to_string(at.y()), "click", "1"});
}

// The shown chat list row holding text, clicked, and the history row holding shows.
std::optional<Row> openChatWith(AppSide& side, const std::string& name, const std::string& shows)
{
    const auto row = shownWithText(side, "chatsListView.row", name);
    if (!row) return std::nullopt;
    side.click(*row);
    return rowWithText(side, shows);
}

// The reactions the service keeps for a message: user and code.
std::vector<std::pair<uint64_t, uint32_t>> storedReactions(ChatRun::Run& run, uint64_t stamp)
{
    std::vector<std::pair<uint64_t, uint32_t>> out;
    for (const auto& r : run.chat->control().reactions(run.privateChat(), stamp)) out.emplace_back(r.userId, r.code);
    std::sort(out.begin(), out.end());
    return out;
}

// The row holding text on each side once it shows, both screens at rest and grabbed as step.
struct BothRows {
    std::optional<Row> a, b;
};
BothRows bothShow(ChatRun::Run& run, const std::string& text, const std::string& step)
{
    BothRows rows{rowWithText(run.a, text), rowWithText(run.b, text)};
    settle(run.a);
    settle(run.b);
    run.grabBoth(step);
    return rows;
}

// Taps the first option of the side's open poll (its row holding rowText) at the middle of its
// check box, read off a fresh grab, until voted holds. A row may still move under the pointer
// (a read mark arriving grows it): a tap is tried again from a new grab only when the row moved
// before any vote arrived, at most three times in all; a row in place waits for its vote. Gives
// the taps used, 0 when no vote arrived.
int voteForFirstOption(const AppSide& side, const std::string& rowText, const std::string& grabName,
                       const std::function<bool()>& voted)
{
    for (int attempt = 1; attempt <= 3; ++attempt) {
        settle(side);
        if (attempt > 1 && voted()) return attempt - 1; // the earlier tap's vote came late
        const auto row = rowWithText(side, rowText);
        if (!row) return 0;
        const auto boxes = colourRuns(side.grab(grabName), *row, kCheckBoxBorder);
        EXPECT_EQ(boxes.size(), 2u) << "two empty check boxes in the poll";
        if (boxes.size() != 2) return 0;
        clickAt(side, boxes[0]);
        const auto moved = [&] {
            const auto now = rowNow(side, row->ts);
            return !now || now->y != row->y || now->h != row->h;
        };
        side.waitUntil([&] { return voted() || moved(); }, kShort);
        if (voted()) return attempt;
        // Moved into its voted form: the tap took, its vote is on its way.
        const auto now = rowNow(side, row->ts);
        if (now && now->text.find(rowText) == std::string::npos) return side.waitUntil(voted, kShort) ? attempt : 0;
    }
    return 0;
}

TEST_F(ChatPollRunTest, AReactionOnBobsMessageShowsAtBobAndBothSeeThePollResultsAfterTheirVotes)
{
    AppSide& a = run.a;
    AppSide& b = run.b;

    // Bob writes first; each side opens the chat from its list.
    DevService::Chat::Injection lunch = ChatRun::injection(run.bobUser, run.demoUser, "Lunch at noon?");
    const uint64_t lunchStamp = run.chat->control().inject(lunch);
    ASSERT_NO_FATAL_FAILURE(openChatTab(a));
    ASSERT_NO_FATAL_FAILURE(openChatTab(b));
    ASSERT_TRUE(a.waitGone("connectionStatusBar")) << probeOf(a);
    const auto aLunch = openChatWith(a, "Bob", "Lunch at noon?");
    ASSERT_TRUE(aLunch) << "A's history with Bob's message\n" << probeOf(a);
    const auto bLunch = openChatWith(b, "Demo", "Lunch at noon?");
    ASSERT_TRUE(bLunch) << "B's history with its message\n" << probeOf(b);
    ASSERT_EQ(aLunch->ts, lunchStamp);
    settle(a);
    settle(b);
    run.grabBoth("40_chat_open");

    // A points at Bob's bubble: the smile and the more button show beside it (the pixels that
    // change in the row), the smile first for a peer's message.
    const std::string still = a.grab("e2e_chat_41_before_hover_a");
    // The bubble is the row's last 40 px (above it the day, the unread bar, the name).
    a.xdotool({"mousemove", std::to_string(aLunch->x + 110), std::to_string(aLunch->y + aLunch->h - 20)});
    std::optional<QRect> buttons;
    a.waitUntil(
        [&] {
            buttons = changedIn(still, a.grab("e2e_chat_41_hover_a"), *aLunch);
            return buttons && buttons->width() >= 30;
        },
        kShort, std::chrono::milliseconds(200));
    run.grabBoth("41_hover");
    ASSERT_TRUE(buttons) << "the hover buttons beside Bob's bubble\n" << probeOf(a);
    EXPECT_GE(buttons->width(), 30) << "two buttons of 20 px each";
    EXPECT_LE(buttons->width(), 44) << "two buttons of 20 px each";
    clickAt(a, QPoint(buttons->left() + 9, buttons->center().y()));
    const auto selector = shown(a, "emojiSelector");
    run.grabBoth("42_selector");
    ASSERT_TRUE(selector) << "the reaction selector\n" << probeOf(a);
    // The heart, the first of six cells of 24 px.
    clickAt(a, QPoint(selector->x + 12, selector->y + 12));
    ASSERT_TRUE(a.waitUntil([&] { return !storedReactions(run, lunchStamp).empty(); }, kShort)) << a.log();
    EXPECT_EQ(storedReactions(run, lunchStamp), (std::vector<std::pair<uint64_t, uint32_t>>{{run.demoUser, 0x2764}}));
    EXPECT_TRUE(a.waitGone("emojiSelector", 1, kShort)) << "a choice closes the selector";

    // Bob sees one heart under his bubble; so does A.
    const BothRows balloon = bothShow(run, "Lunch at noon? [reactions 0:1]", "43_reaction");
    ASSERT_TRUE(balloon.b) << probeOf(b);
    ASSERT_TRUE(balloon.a) << probeOf(a);
    EXPECT_TRUE(colourIn(b.grab("e2e_chat_43_reaction_b"), *balloon.b, kHeart)) << "the heart balloon in Bob's row";
    EXPECT_FALSE(colourIn(still, *aLunch, kHeart)) << "no heart before the reaction";

    // A makes a poll from the add menu: question and two options, then sends it.
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("MsgEditorAdd"));
    const auto menu = shown(a, "MsgAddMenu");
    run.grabBoth("44_add_menu");
    ASSERT_TRUE(menu) << "the add menu\n" << probeOf(a);
    // The poll is the first entry (16 px padding, rows of 40) without the invoice entry.
    clickAt(a, QPoint(menu->x + menu->w / 2, menu->y + 16 + 20));
    ASSERT_TRUE(shown(a, "pollQuestion")) << "the new-poll dialog\n" << probeOf(a);
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("pollQuestion"));
    a.type("Tea or coffee?");
    ASSERT_TRUE(a.waitForText("pollQuestion", "Tea or coffee?", 1, kShort)) << probeOf(a);
    std::vector<Control> options;
    for (const Control& c : a.controls())
        if (c.name == "pollOption") options.push_back(c);
    ASSERT_EQ(options.size(), 2u) << probeOf(a);
    std::sort(options.begin(), options.end(), [](const Control& l, const Control& r) { return l.y < r.y; });
    const char* const texts[] = {"Tea", "Coffee"};
    for (size_t i = 0; i < 2; ++i) {
        a.click(options[i]);
        a.type(texts[i]);
        ASSERT_TRUE(a.waitUntil(
            [&] {
                for (const Control& c : a.controls())
                    if (c.name == "pollOption" && c.y == options[i].y) return c.text == texts[i];
                return false;
            },
            kShort))
            << probeOf(a);
    }
    run.grabBoth("45_new_poll");
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("pollCreate"));
    ASSERT_TRUE(a.waitGone("newPoll", 1, kShort)) << probeOf(a);
    const auto tile = shown(a, "AttachmentTile");
    run.grabBoth("46_poll_in_editor");
    EXPECT_TRUE(tile) << "the poll waits in the editor\n" << probeOf(a);
    const size_t before = run.chat->control().history(run.privateChat()).size();
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("MessageFieldFocusNode"));
    a.xdotool({"key", "Return"});
    ASSERT_TRUE(a.waitUntil([&] { return run.chat->control().history(run.privateChat()).size() > before; }, kShort))
        << a.log();
    const DevService::Chat::Message pollMessage = run.chat->control().history(run.privateChat()).back();
    const UCP::ChatMessageInfo pollInfo = ChatRun::infoOf(pollMessage);
    EXPECT_EQ(pollMessage.sender, run.demoUser);
    EXPECT_EQ(pollInfo.text, "Tea or coffee?") << "a poll without a text of its own carries its question";
    const auto meta = nlohmann::json::parse(pollInfo.appMeta, nullptr, false);
    ASSERT_TRUE(meta.is_object()) << "poll metadata: " << pollInfo.appMeta;
    EXPECT_EQ(meta.value("type", ""), "poll") << pollInfo.appMeta;
    EXPECT_EQ(meta.value("question", ""), "Tea or coffee?") << pollInfo.appMeta;
    EXPECT_EQ(meta.value("options", nlohmann::json()), nlohmann::json({"Tea", "Coffee"})) << pollInfo.appMeta;
    EXPECT_EQ(meta.value("is_multiple", true), false) << pollInfo.appMeta;
    EXPECT_EQ(meta.value("text_provided", true), false) << pollInfo.appMeta;

    // Both show the poll with its options and no results yet.
    const BothRows poll = bothShow(run, "[poll Tea; Coffee]", "47_poll");
    ASSERT_TRUE(poll.a) << probeOf(a);
    ASSERT_TRUE(poll.b) << probeOf(b);
    EXPECT_EQ(poll.b->ts, pollMessage.stamp);

    // Bob votes for tea (one tap in a single-answer poll): his results show at once; A, not yet
    // voted, still offers the choice.
    ASSERT_TRUE(voteForFirstOption(b, "[poll Tea; Coffee]", "e2e_chat_47_poll_b", [&] {
        return !storedReactions(run, pollMessage.stamp).empty();
    })) << b.log();
    EXPECT_EQ(storedReactions(run, pollMessage.stamp), (std::vector<std::pair<uint64_t, uint32_t>>{{run.bobUser, 1}}))
        << "the vote is the mask of the chosen options";
    const auto bVoted = rowWithText(b, "[poll Tea 100%; Coffee 0%; 1 Vote]");
    settle(b);
    run.grabBoth("48_bob_voted");
    ASSERT_TRUE(bVoted) << probeOf(b);
    const auto aOpen = rowWithText(a, "[poll Tea; Coffee]");
    ASSERT_TRUE(aOpen) << "A has not voted: no results yet\n" << probeOf(a);

    // A votes for tea too: both show 100% and 0% of two votes.
    const int attempts = voteForFirstOption(a, "[poll Tea; Coffee]", "e2e_chat_48_bob_voted_a",
                                            [&] { return storedReactions(run, pollMessage.stamp).size() == 2; });
    ASSERT_NE(attempts, 0) << a.log();
    if (attempts > 1) std::cerr << "A's vote took " << attempts << " taps: its poll row moved\n";
    std::vector<std::pair<uint64_t, uint32_t>> votes{{run.demoUser, 1}, {run.bobUser, 1}};
    std::sort(votes.begin(), votes.end());
    EXPECT_EQ(storedReactions(run, pollMessage.stamp), votes);
    const BothRows results = bothShow(run, "[poll Tea 100%; Coffee 0%; 2 Votes]", "49_both_voted");
    EXPECT_TRUE(results.a) << probeOf(a);
    EXPECT_TRUE(results.b) << probeOf(b);
}

} // namespace
