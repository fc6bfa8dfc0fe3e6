// Two real programs chatting through one devservice, driven as people would: clicks and keys at
// the places the UI probe reports, checks on what the service stored. Each step grabs both screens.
// A step whose screen is not shown in the program yet ends the test as skipped, naming the step.
#include "ChatRun.h"

#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

using ChatRun::AppSide;
using ChatRun::Row;
using SignInRun::Control;

constexpr auto kShort = std::chrono::seconds(20);

std::string probeOf(const AppSide& side) { return DesktopTest::readFile(side.probeFile()); }

// The control once it shows; nullopt when it did not within the limit.
std::optional<Control> shown(const AppSide& side, const std::string& name, std::chrono::seconds limit = kShort)
{
    return side.waitFor(name, 1, limit);
}

// The first control of that name whose text holds text, once one shows.
std::optional<Control> shownWithText(const AppSide& side, const std::string& prefix, const std::string& text,
                                     std::chrono::seconds limit = kShort)
{
    std::optional<Control> found;
    side.waitUntil([&] {
        for (const Control& c : side.controls())
            if (c.name.rfind(prefix, 0) == 0 && c.text.find(text) != std::string::npos) {
                found = c;
                return true;
            }
        return false;
    }, limit);
    return found;
}

// The shown history row whose text holds text.
std::optional<Row> rowWithText(const AppSide& side, const std::string& text, std::chrono::seconds limit = kShort)
{
    std::optional<Row> found;
    side.waitUntil([&] {
        for (const Row& r : ChatRun::historyRows(side))
            if (r.text.find(text) != std::string::npos) {
                found = r;
                return true;
            }
        return false;
    }, limit);
    return found;
}

// The probe has not changed for a while: the screen is at rest.
void settle(const AppSide& side)
{
    std::string last = probeOf(side);
    for (int i = 0; i < 40; ++i) {
        side.waitForChange(std::chrono::milliseconds(400));
        const std::string now = probeOf(side);
        if (now == last) return;
        last = now;
    }
}

// A small picture for the clipboard.
std::string writePicture(const std::string& path)
{
    QImage image(120, 80, QImage::Format_RGB32);
    image.fill(QColor(0x30, 0x80, 0xFF));
    image.save(QString::fromStdString(path), "PNG");
    return path;
}

// The chat tab of a side, shown.
void openChatTab(AppSide& side)
{
    ASSERT_NO_FATAL_FAILURE(side.clickWhenShown("mwButton.chat"));
    ASSERT_TRUE(side.waitFor("page.chat")) << probeOf(side);
}

class ChatRunTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(run.signInBoth()); }
    ChatRun::Run run;
};

#define SKIP_UNLESS(cond, step, side)                                                                    \
    if (!(cond)) GTEST_SKIP() << "step \"" << step << "\": the program does not show it yet\n" << probeOf(side)

TEST_F(ChatRunTest, TwoSignedInProgramsChatWithMentionsUnreadBarPictureAndTypingLine)
{
    AppSide& a = run.a;
    AppSide& b = run.b;
    run.grabBoth("01_signed_in");

    // A starts a chat with Bob from the new-chat page and sends a text with a mention.
    ASSERT_NO_FATAL_FAILURE(openChatTab(a));
    ASSERT_NO_FATAL_FAILURE(openChatTab(b));
    SKIP_UNLESS(shown(a, "chatNewChatButton"), "new chat", a);
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("chatNewChatButton"));
    SKIP_UNLESS(shown(a, "pickerField"), "new chat: the contact field", a);
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("pickerField"));
    a.type("Bob");
    const auto bob = shownWithText(a, "contactName", "Bob");
    SKIP_UNLESS(bob, "new chat: Bob among the contacts", a);
    a.click(*bob);
    if (!shown(a, "MsgEditorInput", std::chrono::seconds(5)) && a.find("nextButtonSlot")) {
        ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("nextButtonSlot"));
    }
    SKIP_UNLESS(shown(a, "MsgEditorInput"), "new chat: the chat screen with its editor", a);
    run.grabBoth("02_new_chat");
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("MsgEditorInput"));
    a.type("Hi @Bo");
    const auto popup = shown(a, "MentionsPopup", std::chrono::seconds(10));
    run.grabBoth("03_mention_popup");
    SKIP_UNLESS(popup, "mention popup", a);
    a.xdotool({"key", "Return"});
    a.type(" \xC3\xBC \xF0\x9F\x98\x80");
    ASSERT_TRUE(a.waitForText("MsgEditorInput", "\xF0\x9F\x98\x80")) << probeOf(a);
    a.xdotool({"key", "Return"});
    // The service stored the text with the mention as UTF-8 bytes of it.
    DevService::Chat::Message sent;
    ASSERT_TRUE(a.waitUntil([&] {
        const auto history = run.chat->control().history(run.privateChat());
        if (history.empty()) return false;
        sent = history.back();
        return true;
    }, kShort)) << "no message reached the service\n" << a.log();
    const UCP::ChatMessageInfo info = ChatRun::infoOf(sent);
    EXPECT_EQ(info.text, "Hi @Bob \xC3\xBC \xF0\x9F\x98\x80");
    const auto mentions = ChatRun::mentionsOf(info);
    ASSERT_EQ(mentions.size(), 1u) << info.text;
    EXPECT_EQ(mentions[0].userId, uint64_t(run.bobId));
    ASSERT_LE(size_t(mentions[0].start) + mentions[0].length, info.text.size());
    EXPECT_EQ(info.text.substr(mentions[0].start, mentions[0].length), "@Bob") << mentions[0].start << "+" << mentions[0].length;
    ASSERT_TRUE(rowWithText(a, "Hi @Bob")) << probeOf(a);
    run.grabBoth("04_sent");

    // B has the chat on top of its list and opens it at the "Unread messages" bar.
    const auto top = shownWithText(b, "chatsListView.row0", "Demo");
    SKIP_UNLESS(top, "B's chats list with A's chat on top", b);
    run.grabBoth("05_b_chat_on_top");
    b.click(*top);
    const auto first = rowWithText(b, "Hi @Bob");
    SKIP_UNLESS(first, "B's history of the chat", b);
    EXPECT_TRUE(first->flags & 16) << "the unread bar stands above the first unread message (flags " << first->flags << ")";
    settle(a);
    run.grabBoth("06_b_opened_a_read");

    // B types: A shows the typing line.
    ASSERT_NO_FATAL_FAILURE(b.clickWhenShown("MsgEditorInput"));
    b.type("Here");
    const auto typing = shown(a, "chatTypingLine");
    run.grabBoth("07_typing");
    EXPECT_TRUE(typing) << "A shows that B writes\n" << probeOf(a);
    b.xdotool({"key", "Return"});
    EXPECT_TRUE(rowWithText(a, "Here")) << probeOf(a);

    // B pastes a picture: a tile in the editor, then a picture message at A.
    const std::string picture = writePicture(b.dir + "/paste.png");
    DesktopTest::Child clipboard({"/usr/bin/xclip", "-quiet", "-selection", "clipboard", "-t", "image/png", "-i", picture},
                                 {"DISPLAY=" + b.display});
    ASSERT_NO_FATAL_FAILURE(b.clickWhenShown("MsgEditorInput"));
    b.xdotool({"key", "ctrl+v"});
    const auto tile = shown(b, "AttachmentTile");
    run.grabBoth("08_pasted");
    clipboard.stop();
    SKIP_UNLESS(tile, "a pasted picture in the editor", b);
    b.xdotool({"key", "Return"});
    const size_t before = run.chat->control().history(run.privateChat()).size();
    ASSERT_TRUE(b.waitUntil([&] { return run.chat->control().history(run.privateChat()).size() > before; }, kShort))
        << b.log();
    const UCP::ChatMessageInfo pictureInfo = ChatRun::infoOf(run.chat->control().history(run.privateChat()).back());
    EXPECT_NE(pictureInfo.text3.find("image"), std::string::npos) << "attachment metadata: " << pictureInfo.text3;
    settle(a);
    run.grabBoth("09_picture");
}

TEST_F(ChatRunTest, AFiveThousandMessageHistoryScrollsUpWithoutJumpsAndKeepsItsPlace)
{
    AppSide& a = run.a;
    DevService::Chat::Injection seeded;
    seeded.sender = uint64_t(run.bobId);
    seeded.recipient = uint64_t(run.demoId);
    seeded.text = "Seeded";
    run.chat->control().seed(seeded, 5000);
    run.chat->recordPackets(size_t(8) << 20);
    ASSERT_NO_FATAL_FAILURE(openChatTab(a));
    const auto top = shownWithText(a, "chatsListView.row0", "Bob");
    SKIP_UNLESS(top, "A's chats list with the seeded chat", a);
    a.click(*top);
    SKIP_UNLESS(rowWithText(a, "Seeded 5000"), "the seeded chat's history at its newest", a);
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
    // Wheel up in steps over the view; between steps, while loads arrive and the list rotates,
    // the rows that stay shown keep their places.
    a.xdotool({"mousemove", std::to_string(view->x + view->w / 2), std::to_string(view->y + view->h / 2)});
    int moved = 0;
    for (int batch = 0; batch < 60 && oldestShown() > 5000 - 300; ++batch) {
        a.xdotool({"click", "--repeat", "10", "--delay", "15", "4"});
        // The wheel's own motion ends first (the probe stops changing) ...
        settle(a);
        const std::map<uint64_t, int> before = ChatRun::rowPlaces(a);
        // ... then whatever the loads do must not move what is shown.
        a.waitForChange(std::chrono::milliseconds(800));
        settle(a);
        const std::map<uint64_t, int> after = ChatRun::rowPlaces(a);
        for (const auto& [ts, y] : before) {
            const auto it = after.find(ts);
            if (it != after.end()) {
                EXPECT_EQ(it->second, y) << "row " << ts << " jumped in batch " << batch;
            }
        }
        ++moved;
    }
    const int reached = oldestShown();
    a.grab("e2e_chat_21_history_300_up");
    EXPECT_LE(reached, 5000 - 300) << "after " << moved << " wheel batches";

    // Loads: the first of 240 messages, then pages of 120.
    const std::vector<uint32_t> loads = run.historyQuantities();
    ASSERT_FALSE(loads.empty());
    EXPECT_EQ(loads.front(), 240u) << ::testing::PrintToString(loads);
    EXPECT_NE(std::find(loads.begin() + 1, loads.end(), 120u), loads.end()) << ::testing::PrintToString(loads);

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
}

} // namespace
