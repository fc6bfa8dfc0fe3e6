// The real program's chat tab under Xvfb: the demo account signs in, a chat with Bob fills (every
// message kind, then a long seeded history), the chat opens from the list, its history shows and
// scrolls, and a message typed in the editor reaches the service. Grabs: <build>/grabs/chat-run-*.png.
#include "DevService/Chat/GalleryCommand.h"
#include "DevService/Chat/Module.h"
#include "SignInIntegration/AppRun.h"
#include "SignInIntegration/SignInSteps.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using SignInRun::AppRun;
using SignInRun::clickWhenShown;
using SignInRun::signInByQr;

constexpr uint64_t kBob = 102;

TEST(ChatRun, TheDemoAccountOpensAChatFromTheListReadsItsHistoryAndSends)
{
    AppRun run;
    ASSERT_FALSE(run.display.empty());
    run.start();
    ASSERT_NO_FATAL_FAILURE(signInByQr(run));
    // The account's chat user is made at its first chat login.
    std::optional<DevService::Chat::User> me;
    ASSERT_TRUE(run.waitUntil([&] { return (me = run.chat->user(std::to_string(run.webApi->demoSubscriptionId()))).has_value(); }))
        << run.log();
    run.chat->control().setFileStore(DevService::Chat::storageFiles(run.storage));
    DevService::Chat::Injection history;
    history.sender = kBob;
    history.recipient = me->id;
    history.text = "history";
    run.chat->control().seed(history, 300);
    ASSERT_FALSE(run.chat->control().galleryChat(me->id, kBob).empty());

    ASSERT_NO_FATAL_FAILURE(clickWhenShown(run, "mwButton.chat"));
    const auto list = run.waitFor("chatsListView");
    ASSERT_TRUE(list) << DesktopTest::readFile(run.probeFile());
    ASSERT_TRUE(run.waitForAnyText("Bob")) << DesktopTest::readFile(run.probeFile());
    run.grab("chat-run-1-list");
    // The first row (the newest chat) is Bob's.
    SignInRun::Control row = *list;
    row.h = 60;
    run.click(row);
    ASSERT_TRUE(run.waitFor("ChatHistoryFocusNode")) << DesktopTest::readFile(run.probeFile());
    ASSERT_TRUE(run.waitFor("MessageFieldFocusNode")) << DesktopTest::readFile(run.probeFile());
    run.waitForChange(std::chrono::milliseconds(1500));
    run.grab("chat-run-2-history");

    const auto history = run.find("ChatHistoryFocusNode");
    ASSERT_TRUE(history);
    run.xdotool({"mousemove", std::to_string(history->x + history->w / 2), std::to_string(history->y + history->h / 2)});
    for (int i = 0; i < 15; ++i) run.xdotool({"click", "4"});
    run.waitForChange(std::chrono::milliseconds(1500));
    run.grab("chat-run-3-scrolled");

    ASSERT_NO_FATAL_FAILURE(clickWhenShown(run, "MessageFieldFocusNode"));
    run.type("Hello from the chat tab");
    run.xdotool({"key", "Return"});
    const UCP::ChatID chat = DevService::Chat::Module::privateChatId(me->id, kBob);
    ASSERT_TRUE(run.waitUntil([&] {
        for (const auto& m : run.chat->control().history(chat, 5))
            if (m.sender == me->id && m.body == "Hello from the chat tab") return true;
        return false;
    })) << run.log();
    run.waitForChange(std::chrono::milliseconds(1500));
    run.grab("chat-run-4-sent");
}

} // namespace
