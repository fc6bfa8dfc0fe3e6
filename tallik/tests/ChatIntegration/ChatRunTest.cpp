// Two real programs chatting through one devservice, driven as people would: clicks and keys at
// the places the UI probe reports, checks on what the service stored. Each step grabs both screens.
// A step whose screen does not show fails the test, naming the step.
#include "ChatIntegration/ChatSteps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace {

using namespace ChatRun;

using ChatRunTest = TwoSides;

TEST_F(ChatRunTest, TwoSignedInProgramsChatWithMentionsUnreadBarTypingLineFailureAndPicture)
{
    AppSide& a = run.a;
    AppSide& b = run.b;
    run.grabBoth("01_signed_in");

    // A starts a chat with Bob from the new-chat page and sends a text with a mention.
    ASSERT_NO_FATAL_FAILURE(openChatTab(a));
    ASSERT_NO_FATAL_FAILURE(openChatTab(b));
    // Connected first: the contacts come with the session.
    ASSERT_TRUE(a.waitGone("connectionStatusBar")) << probeOf(a);
    ASSERT_STEP(shown(a, "chatNewChatButton"), "new chat", a);
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("chatNewChatButton"));
    ASSERT_STEP(shown(a, "pickerField"), "new chat: the contact field", a);
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("pickerField"));
    a.type("Bob");
    ASSERT_TRUE(a.waitForText("pickerField", "Bob")) << probeOf(a);
    // One click picks Bob (the list stays while the service's suggestions answer): his chip shows,
    // and Next starts the chat.
    const auto bob = shownWithText(a, "contactName", "Bob");
    ASSERT_STEP(bob, "new chat: Bob among the contacts", a);
    a.click(*bob);
    ASSERT_STEP(shownWithText(a, "contactChip", "Bob"), "new chat: Bob picked", a);
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("nextButtonSlot"));
    ASSERT_STEP(shown(a, "MessageFieldFocusNode"), "new chat: the chat screen with its editor", a);
    run.grabBoth("02_new_chat");
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("MessageFieldFocusNode"));
    a.type("Hi @Bo");
    const auto popup = shown(a, "MentionsPopup");
    run.grabBoth("03_mention_popup");
    ASSERT_STEP(popup, "mention popup", a);
    // Choosing Bob puts his name and a space in place of "@Bo".
    a.xdotool({"key", "Return"});
    ASSERT_TRUE(a.waitForText("MessageFieldFocusNode", "Hi Bob")) << probeOf(a);
    // The letters beyond the keyboard come from the clipboard: xdotool types them by remapping a
    // spare key code, which races with the program reading the new key map.
    {
        const std::string tail = b.dir + "/tail.txt";
        std::ofstream(tail) << "\xC3\xBC \xF0\x9F\x98\x80";
        DesktopTest::Child clipboard({"/usr/bin/xclip", "-quiet", "-selection", "clipboard", "-i", tail},
                                     {"DISPLAY=" + a.display});
        ASSERT_TRUE(clipboardOffers(a, "UTF8_STRING")) << "xclip never held the clipboard";
        a.xdotool({"key", "ctrl+v"});
        ASSERT_TRUE(a.waitForText("MessageFieldFocusNode", "\xF0\x9F\x98\x80")) << probeOf(a);
        clipboard.stop();
    }
    a.xdotool({"key", "Return"});
    // The service stored the text with the mention as UTF-8 bytes of it.
    DevService::Chat::Message sent;
    ASSERT_TRUE(a.waitUntil(
        [&] {
            const auto history = run.chat->control().history(run.privateChat());
            if (history.empty()) return false;
            sent = history.back();
            return true;
        },
        kShort))
        << "no message reached the service\n"
        << a.log();
    const UCP::ChatMessageInfo info = ChatRun::infoOf(sent);
    EXPECT_EQ(info.text, "Hi Bob \xC3\xBC \xF0\x9F\x98\x80");
    const auto mentions = ChatRun::mentionsOf(info);
    ASSERT_EQ(mentions.size(), 1u) << info.text;
    EXPECT_EQ(mentions[0].userId, run.bobUser);
    ASSERT_LE(size_t(mentions[0].start) + mentions[0].length, info.text.size());
    EXPECT_EQ(info.text.substr(mentions[0].start, mentions[0].length), "Bob")
        << mentions[0].start << "+" << mentions[0].length;
    const auto sentRow = rowWithText(a, "Hi Bob");
    run.grabBoth("04_sent");
    ASSERT_TRUE(sentRow) << probeOf(a);

    // B has the chat on top of its list and opens it at the "Unread messages" bar.
    const auto top = shownWithText(b, "chatsListView.row0", "Demo");
    ASSERT_STEP(top, "B's chats list with A's chat on top", b);
    run.grabBoth("05_b_chat_on_top");
    b.click(*top);
    const auto first = rowWithText(b, "Hi Bob");
    ASSERT_STEP(first, "B's history of the chat", b);
    EXPECT_TRUE(first->flags & 16) << "the unread bar stands above the first unread message (flags " << first->flags
                                   << ")";
    settle(a);
    run.grabBoth("06_b_opened_a_read");

    // B types: A shows the typing line.
    ASSERT_NO_FATAL_FAILURE(b.clickWhenShown("MessageFieldFocusNode"));
    b.type("Here");
    const auto typing = shown(a, "chatTypingLine");
    run.grabBoth("07_typing");
    EXPECT_TRUE(typing) << "A shows that B writes\n" << probeOf(a);
    b.xdotool({"key", "Return"});
    EXPECT_TRUE(rowWithText(a, "Here")) << probeOf(a);

    // A send that the service fails with 403 (no balance): the alert on A's bubble opens the
    // error popup with "Add more funds".
    run.chat->failNextSends(1, 403);
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("MessageFieldFocusNode"));
    a.type("No funds");
    a.xdotool({"key", "Return"});
    const auto failed = rowWithText(a, "No funds");
    ASSERT_TRUE(failed) << probeOf(a);
    settle(a);
    const std::optional<QPoint> alert = colourIn(a.grab("e2e_chat_08_failed_a"), *failed, kErrorColour, 48);
    ASSERT_STEP(alert, "the failure alert on A's bubble", a);
    a.xdotool({"mousemove", std::to_string(alert->x()), std::to_string(alert->y()), "click", "1"});
    const auto funds = shown(a, "messageErrorPopup.addFunds");
    run.grabBoth("09_error_popup");
    ASSERT_TRUE(funds) << probeOf(a);
    EXPECT_TRUE(a.waitForText("messageErrorPopup.text", "enough balance")) << probeOf(a);
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("messageErrorPopup.close"));

    // B pastes a picture: a tile in the editor, then a picture message at A.
    const std::string picture = writePicture(b.dir + "/paste.png");
    DesktopTest::Child clipboard({"/usr/bin/xclip", "-quiet", "-selection", "clipboard", "-t", "image/png", "-i",
                                  picture},
                                 {"DISPLAY=" + b.display});
    ASSERT_TRUE(clipboardOffers(b, "image/png")) << "xclip never held the clipboard";
    ASSERT_NO_FATAL_FAILURE(b.clickWhenShown("MessageFieldFocusNode"));
    b.xdotool({"key", "ctrl+v"});
    const auto tile = shown(b, "AttachmentTile");
    run.grabBoth("10_pasted");
    clipboard.stop();
    ASSERT_STEP(tile, "a pasted picture in the editor", b);
    const size_t before = run.chat->control().history(run.privateChat()).size();
    b.xdotool({"key", "Return"});
    ASSERT_TRUE(b.waitUntil([&] { return run.chat->control().history(run.privateChat()).size() > before; }, kShort))
        << b.log();
    const UCP::ChatMessageInfo pictureInfo = ChatRun::infoOf(run.chat->control().history(run.privateChat()).back());
    EXPECT_NE(pictureInfo.text3.find("image"), std::string::npos) << "attachment metadata: " << pictureInfo.text3;
    settle(a);
    run.grabBoth("11_picture");
}

TEST_F(ChatRunTest, AFiveThousandMessageHistoryScrollsUpWithoutJumpsAndKeepsItsPlace)
{
    AppSide& a = run.a;
    // A's own messages: none is unread, so the chat opens at its newest.
    run.chat->control().seed(ChatRun::injection(run.demoUser, run.bobUser, "Seeded"), 5000);
    run.chat->recordPackets(size_t(8) << 20);
    ASSERT_NO_FATAL_FAILURE(openChatTab(a));
    const auto top = shownWithText(a, "chatsListView.row0", "Bob");
    ASSERT_STEP(top, "A's chats list with the seeded chat", a);
    a.click(*top);
    ASSERT_STEP(rowWithText(a, "Seeded 5000"), "the seeded chat's history at its newest", a);
    settle(a);
    a.grab("e2e_chat_20_history_newest");
    const auto view = a.find("ChatHistoryFocusNode");
    ASSERT_TRUE(view) << probeOf(a);

    // The number in the text of the oldest shown row.
    const auto oldestShown = [&] {
        int oldest = 5001;
        for (const Row& r : ChatRun::historyRows(a))
            if (r.text.rfind("Seeded ", 0) == 0) oldest = std::min(oldest, std::stoi(r.text.substr(7)));
        return oldest;
    };
    // Wheel up one step at a time, each step seen on the probe before the next (the probe is
    // written on the program's UI thread: a still probe alone may be a busy program). After every
    // tenth step, with no input pending, the rows that stay shown must keep their places while
    // the loads arrive and the list rotates.
    a.xdotool({"mousemove", std::to_string(view->x + view->w / 2), std::to_string(view->y + view->h / 2)});
    int steps = 0;
    while (steps < 400 && oldestShown() > 5000 - 300) {
        const std::map<uint64_t, int> was = ChatRun::rowPlaces(a);
        a.xdotool({"click", "4"});
        ++steps;
        if (!a.waitUntil([&] { return ChatRun::rowPlaces(a) != was; }, kShort, std::chrono::milliseconds(100)))
            break; // at the top, or stuck: the oldest check below says which
        if (steps % 10 != 0) continue;
        settle(a);
        const std::map<uint64_t, int> before = ChatRun::rowPlaces(a);
        a.waitForChange(std::chrono::milliseconds(1500));
        settle(a);
        const std::map<uint64_t, int> after = ChatRun::rowPlaces(a);
        for (const auto& [ts, y] : before) {
            const auto it = after.find(ts);
            if (it != after.end()) {
                EXPECT_EQ(it->second, y) << "row " << ts << " moved with no input after step " << steps;
            }
        }
    }
    const int reached = oldestShown();
    a.grab("e2e_chat_21_history_300_up");
    EXPECT_LE(reached, 5000 - 300) << "after " << steps << " wheel steps";

    // Leaving the chat and coming back shows the same rows at the same places.
    const std::map<uint64_t, int> place = ChatRun::rowPlaces(a);
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("mwButton.contacts"));
    ASSERT_TRUE(a.waitGone("ChatHistoryFocusNode"));
    ASSERT_NO_FATAL_FAILURE(openChatTab(a));
    if (!a.find("ChatHistoryFocusNode")) {
        const auto row = shownWithText(a, "chatsListView.row0", "Bob");
        ASSERT_TRUE(row) << probeOf(a);
        a.click(*row);
    }
    ASSERT_TRUE(shown(a, "ChatHistoryFocusNode")) << probeOf(a);
    settle(a);
    a.grab("e2e_chat_22_history_reopened");
    EXPECT_EQ(ChatRun::rowPlaces(a), place) << probeOf(a);

    // Loads: the history asks for 240 messages first, then for 120 at a time (its log); the
    // native side fetches them from the service in requests of its own size.
    std::vector<int> loads;
    {
        const std::string log = a.log();
        const std::string mark = "Request load more ";
        for (size_t at = log.find(mark); at != std::string::npos; at = log.find(mark, at + 1))
            loads.push_back(std::atoi(log.c_str() + at + mark.size()));
    }
    const std::string fetched = ::testing::PrintToString(run.historyQuantities());
    ASSERT_FALSE(loads.empty()) << "no history load lines in the program's log; service requests: " << fetched;
    EXPECT_EQ(loads.front(), 240) << ::testing::PrintToString(loads) << " service requests: " << fetched;
    EXPECT_NE(std::find(loads.begin() + 1, loads.end(), 120), loads.end())
        << ::testing::PrintToString(loads) << " service requests: " << fetched;
    std::cerr << "history loads " << ::testing::PrintToString(loads) << ", service requests " << fetched << "\n";
}

} // namespace
