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
    DevService::Chat::Injection seeded;
    seeded.sender = kBob;
    seeded.recipient = me;
    seeded.text = "history";
    run.chat->control().seed(seeded, 300);
    const std::vector<uint64_t> gallery = run.chat->control().galleryChat(me, kBob);
    ASSERT_FALSE(gallery.empty());

    ASSERT_NO_FATAL_FAILURE(clickWhenShown(run, "mwButton.chat"));
    ASSERT_TRUE(run.waitForText("personaName", "Demo User")) << probeOf(run);
    // The newest chat, on top of the list, is Bob's.
    const auto row = ChatRun::shownWithText(run, "chatsListView.row0", "Bob");
    ASSERT_TRUE(row) << probeOf(run);
    ChatRun::settle(run);
    run.grab("chat-run-1-list");
    run.click(*row);
    ASSERT_TRUE(run.waitFor("ChatHistoryFocusNode")) << probeOf(run);
    ASSERT_TRUE(run.waitFor("MessageFieldFocusNode")) << probeOf(run);
    // The history opens at its newest message: the gallery's last.
    ASSERT_TRUE(run.waitUntil([&] {
        for (const ChatRun::Row& r : ChatRun::historyRows(run))
            if (r.ts == gallery.back()) return true;
        return false;
    }, ChatRun::kShort)) << probeOf(run);
    ChatRun::settle(run);
    run.grab("chat-run-2-history");
    const std::map<uint64_t, int> opened = ChatRun::rowPlaces(run);

    // Wheel steps up: older messages come in from the top, the newest moves down and out.
    const auto history = run.find("ChatHistoryFocusNode");
    ASSERT_TRUE(history);
    run.xdotool({"mousemove", std::to_string(history->x + history->w / 2), std::to_string(history->y + history->h / 2)});
    for (int i = 0; i < 15; ++i) run.xdotool({"click", "4"});
    ASSERT_TRUE(run.waitUntil([&] {
        const auto now = ChatRun::rowPlaces(run);
        return !now.empty() && now.begin()->first < opened.begin()->first;
    }, ChatRun::kShort)) << probeOf(run);
    ChatRun::settle(run);
    run.grab("chat-run-3-scrolled");
    const std::map<uint64_t, int> scrolled = ChatRun::rowPlaces(run);
    for (const auto& [ts, y] : scrolled) {
        const auto was = opened.find(ts);
        if (was != opened.end()) {
            EXPECT_GT(y, was->second) << "row " << ts << " moved down with the scroll";
        }
    }
}

} // namespace
