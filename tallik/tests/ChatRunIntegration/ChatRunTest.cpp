// The real program's chat tab under Xvfb: the demo account signs in, a chat with Bob fills (a long
// seeded history, then every message kind), the chat opens from the list with its history and
// editor, and the history scrolls by the wheel. Grabs: <build>/grabs/chat-run-*.png.
#include "ChatIntegration/ChatSteps.h"
#include "DevService/Chat/GalleryCommand.h"
#include "DevService/Chat/Module.h"
#include "SignInIntegration/AppRun.h"
#include "SignInIntegration/SignInSteps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

namespace {

using ChatRun::probeOf;
using SignInRun::AppRun;
using SignInRun::clickWhenShown;
using SignInRun::signInByQr;

constexpr uint64_t kBob = 102;

TEST(ChatRun, TheDemoAccountOpensAChatFromTheListAndScrollsItsHistory)
{
    AppRun run;
    ASSERT_FALSE(run.display.empty());
    run.start();
    ASSERT_NO_FATAL_FAILURE(signInByQr(run));
    // The account's chat user is made at its first chat login.
    std::optional<DevService::Chat::User> user;
    ASSERT_TRUE(run.waitUntil([&] {
        return (user = run.chat->user("account:" + std::to_string(run.webApi->demoSubscriptionId()))).has_value();
    })) << run.log();
    const uint64_t me = user->id;
    ASSERT_TRUE(run.chat->waitSessions(me, 1, std::chrono::milliseconds(30000))) << run.log();
    run.chat->control().setFileStore(DevService::Chat::storageFiles(run.storage));
    DevService::Chat::Injection seeded = ChatRun::injection(kBob, me, "history");
    run.chat->control().seed(seeded, 300);
    const std::vector<uint64_t> gallery = run.chat->control().galleryChat(me, kBob);
    ASSERT_FALSE(gallery.empty());

    ASSERT_NO_FATAL_FAILURE(clickWhenShown(run, "mwButton.chat"));
    // The newest chat, on top of the list, is Bob's.
    const auto row = ChatRun::shownWithText(run, "chatsListView.row0", "Bob");
    ASSERT_TRUE(row) << probeOf(run);
    ChatRun::settle(run);
    run.grab("chat-run-1-list");
    run.click(*row);
    ASSERT_TRUE(run.waitFor("ChatHistoryFocusNode")) << probeOf(run);
    ASSERT_TRUE(run.waitFor("MessageFieldFocusNode")) << probeOf(run);
    // With unread messages the history opens at the first of them, under the "Unread messages" bar.
    // The jump to it may still move the rows: the places are taken at rest.
    const auto unread = ChatRun::rowAtRest(run, [](const ChatRun::Row& r) { return (r.flags & 16) != 0; });
    ASSERT_TRUE(unread) << probeOf(run);
    EXPECT_TRUE(run.find("scrollToStartButton")) << probeOf(run);
    run.grab("chat-run-2-history");
    const std::map<uint64_t, int> opened = ChatRun::rowPlaces(run);
    ASSERT_FALSE(opened.empty());

    // Wheel steps up: older messages come in from the top, the rows that stay move down.
    const auto history = run.find("ChatHistoryFocusNode");
    ASSERT_TRUE(history);
    run.xdotool({"mousemove", std::to_string(history->x + history->w / 2),
                 std::to_string(history->y + history->h / 2)});
    for (int i = 0; i < 15; ++i) run.xdotool({"click", "4"});
    ASSERT_TRUE(run.waitUntil(
        [&] {
            const auto now = ChatRun::rowPlaces(run);
            return !now.empty() && now.begin()->first < opened.begin()->first;
        },
        ChatRun::kShort))
        << probeOf(run);
    ChatRun::settle(run);
    run.grab("chat-run-3-scrolled");
    for (const auto& [ts, y] : ChatRun::rowPlaces(run)) {
        const auto was = opened.find(ts);
        if (was != opened.end()) {
            EXPECT_GT(y, was->second) << "row " << ts << " moved down with the scroll";
        }
    }

    // The scroll-to-start button brings the newest message, the gallery's last, to the bottom.
    ASSERT_NO_FATAL_FAILURE(clickWhenShown(run, "scrollToStartButton"));
    ASSERT_TRUE(run.waitUntil(
        [&] {
            for (const ChatRun::Row& r : ChatRun::historyRows(run))
                if (r.ts == gallery.back()) return true;
            return false;
        },
        ChatRun::kShort))
        << probeOf(run);
    ChatRun::settle(run);
    run.grab("chat-run-4-newest");
    const std::vector<ChatRun::Row> newest = ChatRun::historyRows(run);
    ASSERT_FALSE(newest.empty());
    EXPECT_EQ(newest.back().ts, gallery.back()) << "the newest message is the lowest row";
    EXPECT_LE(newest.back().y + newest.back().h, history->y + history->h);
}

} // namespace
