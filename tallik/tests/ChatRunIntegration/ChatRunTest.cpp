// The real program's chat tab under Xvfb: the demo account signs in, a chat with Bob fills (a long
// seeded history, then every message kind), the chat opens from the list with its history and
// editor, and the history scrolls by the wheel. Grabs: <build>/grabs/chat-run-*.png.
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

// Off until the program's chat connection to the test service holds: it drops and reconnects every
// few seconds, so the persona and its chats come only in some runs.
TEST(ChatRun, DISABLED_TheDemoAccountOpensAChatFromTheListAndScrollsItsHistory)
{
    AppRun run;
    ASSERT_FALSE(run.display.empty());
    run.start();
    ASSERT_NO_FATAL_FAILURE(signInByQr(run));
    // The account's chat user has the subscription's id.
    const uint64_t me = uint64_t(run.webApi->demoSubscriptionId());
    run.chat->control().setFileStore(DevService::Chat::storageFiles(run.storage));
    DevService::Chat::Injection seeded;
    seeded.sender = kBob;
    seeded.recipient = me;
    seeded.text = "history";
    run.chat->control().seed(seeded, 300);
    ASSERT_FALSE(run.chat->control().galleryChat(me, kBob).empty());

    ASSERT_NO_FATAL_FAILURE(clickWhenShown(run, "mwButton.chat"));
    const auto list = run.waitFor("chatsListView");
    ASSERT_TRUE(list) << DesktopTest::readFile(run.probeFile());
    // The persona's name shows once the chat client is ready; the rows are painted, not widgets:
    // give the list a moment more to page in the chat.
    ASSERT_TRUE(run.waitForText("personaName", "Demo User")) << DesktopTest::readFile(run.probeFile());
    run.waitForChange(std::chrono::milliseconds(3000));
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
}

} // namespace
