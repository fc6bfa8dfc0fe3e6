// Two real programs in one private chat: A edits and deletes its messages and forwards one into a
// room of both; B replies to a message far up the history and A's click on the quote brings that
// message into view. Each step grabs both screens and checks what the service stored.
#include "ChatIntegration/ChatSteps.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>

namespace {

using namespace ChatRun;

// Bubble and mark colours of the history.
constexpr QRgb kOwnBubble = 0xFFECF2FF;
constexpr QRgb kPeerBubble = 0xFFF3F4F6;
constexpr QRgb kGrey = 0xFF8993A4;   // the pencil beside an edited text, the removed note
constexpr QRgb kAccent = 0xFF3740F2; // the quote's border and its arrow

// The pixels of that colour inside the row's band of a grab: their count and bounding box.
struct Pixels {
    int count = 0;
    int left = 0, top = 0, right = -1, bottom = -1;
};
Pixels pixelsIn(const std::string& grabPath, const Row& row, QRgb colour)
{
    const QImage image(QString::fromStdString(grabPath));
    Pixels p;
    p.left = p.top = 1 << 20;
    for (int y = std::max(0, row.y); y < std::min(image.height(), row.y + row.h); ++y)
        for (int x = std::max(0, row.x); x < std::min(image.width(), row.x + row.w); ++x)
            if ((image.pixel(x, y) | 0xFF000000) == colour) {
                ++p.count;
                p.left = std::min(p.left, x), p.right = std::max(p.right, x);
                p.top = std::min(p.top, y), p.bottom = std::max(p.bottom, y);
            }
    return p;
}

// The shown row whose text is exactly text.
std::optional<Row> rowExactly(const AppSide& side, const std::string& text, std::chrono::seconds limit = kShort)
{
    std::optional<Row> found;
    side.waitUntil(
        [&] {
            for (const Row& r : ChatRun::historyRows(side))
                if (r.text == text) {
                    found = r;
                    return true;
                }
            return false;
        },
        limit);
    return found;
}

// The stored message of the chat with this time stamp.
std::optional<DevService::Chat::Message> storedAt(ChatRun::Run& run, const UCP::ChatID& chat, uint64_t stamp)
{
    for (const auto& m : run.chat->control().history(chat, 400))
        if (m.stamp == stamp) return m;
    return std::nullopt;
}

// Opens the chat whose list row names who: the row is clicked with the list at rest, and the
// header names the chat after it (a row that moved under the pointer meanwhile is clicked again).
void openChatNamed(AppSide& side, const std::string& who)
{
    bool opened = false;
    for (int attempt = 0; attempt < 3 && !opened; ++attempt) {
        settle(side);
        const auto row = shownWithText(side, "chatsListView.row", who);
        ASSERT_TRUE(row) << who << " is not in the chats list\n" << probeOf(side);
        side.click(*row);
        opened = side.waitForText("chatHeader.title", who, 1, std::chrono::seconds(10));
    }
    ASSERT_TRUE(opened) << "the header does not name " << who << "\n" << probeOf(side);
    ASSERT_TRUE(shown(side, "MessageFieldFocusNode")) << probeOf(side);
}

// Sends text from the side's editor; gives the service's stamp of it.
uint64_t send(ChatRun::Run& run, AppSide& side, const UCP::ChatID& chat, const std::string& text)
{
    const size_t before = run.chat->control().history(chat, 400).size();
    side.type(text);
    side.xdotool({"key", "Return"});
    uint64_t stamp = 0;
    side.waitUntil(
        [&] {
            const auto h = run.chat->control().history(chat, 400);
            if (h.size() <= before || h.back().body != text) return false;
            stamp = h.back().stamp;
            return true;
        },
        kShort);
    return stamp;
}

// Right-clicks the row's bubble, found in a grab at rest, once the program sees the pointer on
// that row, and chooses the menu entry.
bool chooseFromMenu(AppSide& side, const Row& row, QRgb bubble, const std::string& entry, const std::string& grabName)
{
    const bool clicked = clickRow(
        side, row.ts,
        [&](const Row& now) {
            // The bubble is the row's lowest part: a header or the unread bar (of the peer bubble's
            // grey) may stand above it.
            Row lower = now;
            lower.y = now.y + now.h / 2;
            lower.h = now.h - now.h / 2;
            return colourIn(side.grab(grabName), lower, bubble);
        },
        3);
    if (!clicked) return false;
    const auto item = shownWithText(side, "menuText", entry);
    if (!item) return false;
    settle(side);
    side.grab(grabName + "_open");
    const auto now = shownWithText(side, "menuText", entry);
    if (!now) return false;
    side.click(*now);
    return true;
}

using ChatEditRunTest = TwoSides;

TEST_F(ChatEditRunTest, AnEditAndADeleteReachThePeerAndAForwardLandsInTheRoomWithItsSource)
{
    AppSide& a = run.a;
    AppSide& b = run.b;
    auto& control = run.chat->control();
    // A room of both (it shows in the lists with its first message), then the private chat on top.
    const UCP::ChatID room = control.room(run.demoUser, {run.bobUser}, "Team room");
    DevService::Chat::Injection opened;
    opened.chat = room;
    opened.sender = run.bobUser;
    opened.text = "Room opened";
    control.inject(opened);
    DevService::Chat::Injection hello = ChatRun::injection(run.bobUser, run.demoUser, "Hello A");
    control.inject(hello);

    ASSERT_NO_FATAL_FAILURE(openChatTab(a));
    ASSERT_NO_FATAL_FAILURE(openChatTab(b));
    ASSERT_TRUE(a.waitGone("connectionStatusBar")) << probeOf(a);
    ASSERT_NO_FATAL_FAILURE(openChatNamed(a, "Bob"));
    ASSERT_NO_FATAL_FAILURE(openChatNamed(b, "Demo"));
    ASSERT_TRUE(rowExactly(a, "Hello A")) << probeOf(a);

    // A sends two messages; B shows both.
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("MessageFieldFocusNode"));
    const uint64_t doomed = send(run, a, run.privateChat(), "Delete me");
    ASSERT_NE(doomed, 0u) << a.log();
    const uint64_t typo = send(run, a, run.privateChat(), "Frist draft");
    ASSERT_NE(typo, 0u) << a.log();
    const auto typoAtB = rowExactly(b, "Frist draft");
    ASSERT_TRUE(typoAtB) << probeOf(b);
    ASSERT_TRUE(rowExactly(b, "Delete me")) << probeOf(b);
    settle(b);
    const Pixels markBefore = pixelsIn(b.grab("e2e_chat_50_sent_b"), *typoAtB, kGrey);
    a.grab("e2e_chat_50_sent_a");

    // Arrow Up in the empty field takes the last own message into the editor; the new text
    // replaces it under the same time stamp.
    a.xdotool({"key", "Up"});
    const bool editing = a.waitForText("MessageFieldFocusNode", "Frist draft");
    run.grabBoth("51_editing");
    ASSERT_STEP(editing, "Arrow Up edits the last own message", a);
    EXPECT_TRUE(a.find("MessageEditorTopBar")) << "the bar names the message being edited\n" << probeOf(a);
    a.xdotool({"key", "ctrl+a"});
    a.type("First draft");
    a.xdotool({"key", "Return"});
    std::optional<DevService::Chat::Message> edited;
    ASSERT_TRUE(a.waitUntil(
        [&] {
            edited = storedAt(run, run.privateChat(), typo);
            return edited && edited->body == "First draft";
        },
        kShort))
        << "the service kept no edit\n"
        << a.log();
    EXPECT_GT(edited->stamp2, edited->stamp) << "an edit carries its own, later time";
    const auto editedAtB = rowExactly(b, "First draft");
    ASSERT_TRUE(editedAtB) << probeOf(b);
    EXPECT_EQ(editedAtB->ts, typoAtB->ts) << "the edit replaces the message in place";
    EXPECT_FALSE(rowExactly(b, "Frist draft", std::chrono::seconds(0))) << probeOf(b);
    EXPECT_TRUE(a.waitGone("MessageEditorTopBar")) << probeOf(a);
    settle(b);
    const Pixels markAfter = pixelsIn(b.grab("e2e_chat_52_edited_b"), *editedAtB, kGrey);
    a.grab("e2e_chat_52_edited_a");
    EXPECT_GT(markAfter.count, markBefore.count) << "B's bubble shows the edited mark";

    // A deletes the older one from its context menu: the service keeps it emptied under its time
    // stamp, and both histories show the grey "Removed" in its place.
    const auto doomedAtA = rowExactly(a, "Delete me");
    ASSERT_TRUE(doomedAtA) << probeOf(a);
    const auto doomedAtB = rowExactly(b, "Delete me");
    ASSERT_TRUE(doomedAtB) << probeOf(b);
    const bool deleted = chooseFromMenu(a, *doomedAtA, kOwnBubble, "Delete", "e2e_chat_53_menu_a");
    b.grab("e2e_chat_53_menu_b");
    ASSERT_STEP(deleted, "the message's context menu with Delete", a);
    // Delete asks first.
    ASSERT_STEP(shown(a, "confirmYes"), "the confirmation of Delete", a);
    EXPECT_TRUE(a.waitForText("confirmMessage", "delete this message")) << probeOf(a);
    EXPECT_TRUE(storedAt(run, run.privateChat(), doomed)->body == "Delete me") << "nothing goes before the answer";
    a.grab("e2e_chat_53_confirm_a");
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("confirmYes"));
    std::optional<DevService::Chat::Message> emptied;
    ASSERT_TRUE(a.waitUntil(
        [&] {
            emptied = storedAt(run, run.privateChat(), doomed);
            return !emptied || emptied->body.empty();
        },
        kShort))
        << "the service still has the text\n"
        << a.log();
    ASSERT_TRUE(emptied) << "the service keeps the removed message";
    EXPECT_TRUE(ChatRun::infoOf(*emptied).text3.empty());
    // The row whose time stamp is the removed message's, once its text is gone.
    const auto removedRow = [](const AppSide& side, uint64_t ts) {
        std::optional<Row> found;
        side.waitUntil(
            [&] {
                for (const Row& r : ChatRun::historyRows(side))
                    if (r.ts == ts && r.text.empty()) found = r;
                return found.has_value();
            },
            kShort);
        return found;
    };
    const auto removedAtB = removedRow(b, doomedAtB->ts);
    const auto removedAtA = removedRow(a, doomedAtA->ts);
    EXPECT_TRUE(rowExactly(b, "First draft", std::chrono::seconds(0))) << probeOf(b);
    settle(a);
    settle(b);
    const std::string removedGrabA = a.grab("e2e_chat_54_deleted_a"), removedGrabB = b.grab("e2e_chat_54_deleted_b");
    ASSERT_TRUE(removedAtB) << probeOf(b);
    ASSERT_TRUE(removedAtA) << probeOf(a);
    EXPECT_FALSE(rowExactly(b, "Delete me", std::chrono::seconds(0))) << probeOf(b);
    EXPECT_GT(pixelsIn(removedGrabB, *removedAtB, kGrey).count, 0) << "B's grey note in its place";
    EXPECT_GT(pixelsIn(removedGrabA, *removedAtA, kGrey).count, 0) << "A's grey note in its place";

    // A forwards the edited message into the room from the forward dialog: the room's history
    // has it on both sides, stored with the message it came from.
    const auto source = rowExactly(a, "First draft");
    ASSERT_TRUE(source) << probeOf(a);
    const bool forwarding = chooseFromMenu(a, *source, kOwnBubble, "Forward", "e2e_chat_55_menu_a");
    ASSERT_STEP(forwarding, "the message's context menu with Forward", a);
    const auto dialog = shown(a, "messageForwardDialog");
    ASSERT_STEP(dialog, "the forward dialog", a);
    std::optional<Control> target;
    a.waitUntil(
        [&] {
            for (const Control& c : a.controls())
                if (c.name.rfind("chatsListView.row", 0) == 0 && c.text.find("Team room") != std::string::npos &&
                    c.x >= dialog->x && c.y >= dialog->y && c.x < dialog->x + dialog->w &&
                    c.y < dialog->y + dialog->h) {
                    target = c;
                    return true;
                }
            return false;
        },
        kShort);
    run.grabBoth("55_forward_dialog");
    ASSERT_STEP(target, "the room among the forward dialog's chats", a);
    a.click(*target);
    ASSERT_TRUE(a.waitGone("messageForwardDialog")) << probeOf(a);
    const bool preview = shown(a, "MessageEditorForwardPreview").has_value();
    run.grabBoth("56_forward_preview");
    ASSERT_STEP(preview, "the room's editor with the forwarded message", a);
    // The preview takes the field's place: the send button sends it.
    EXPECT_FALSE(a.find("MessageFieldFocusNode")) << probeOf(a);
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("MsgEditorSend"));
    std::optional<DevService::Chat::Message> forwarded;
    ASSERT_TRUE(a.waitUntil(
        [&] {
            const auto h = control.history(room);
            if (h.empty() || h.back().sender != run.demoUser) return false;
            forwarded = h.back();
            return true;
        },
        kShort))
        << "nothing was forwarded into the room\n"
        << a.log();
    const UCP::ChatMessageInfo info = ChatRun::infoOf(*forwarded);
    EXPECT_EQ(info.text, "First draft");
    const nlohmann::json meta = nlohmann::json::parse(info.text3, nullptr, false);
    ASSERT_TRUE(meta.is_object() && meta.contains("forward")) << "forward info: " << info.text3;
    EXPECT_EQ(meta["forward"].value("msg_ts", uint64_t(0)), typo) << info.text3;
    EXPECT_EQ(meta["forward"].value("from_uid", uint64_t(0)), run.demoUser) << info.text3;
    EXPECT_TRUE(rowExactly(a, "First draft")) << "A's room shows it\n" << probeOf(a);
    ASSERT_NO_FATAL_FAILURE(openChatNamed(b, "Team room"));
    EXPECT_TRUE(rowExactly(b, "First draft")) << "B's room shows it\n" << probeOf(b);
    EXPECT_TRUE(rowExactly(b, "Room opened")) << probeOf(b);
    settle(a);
    settle(b);
    run.grabBoth("57_forwarded");
}

TEST_F(ChatEditRunTest, AClickOnAQuoteOfAMessageFarUpTheHistoryBringsThatMessageIntoView)
{
    AppSide& a = run.a;
    AppSide& b = run.b;
    // 150 messages of A that B has not read: B opens the chat at the unread bar, far above the
    // newest message.
    DevService::Chat::Injection seeded = ChatRun::injection(run.demoUser, run.bobUser, "Old");
    run.chat->control().seed(seeded, 150);

    ASSERT_NO_FATAL_FAILURE(openChatTab(a));
    ASSERT_NO_FATAL_FAILURE(openChatTab(b));
    ASSERT_NO_FATAL_FAILURE(openChatNamed(b, "Demo"));
    // The jump to the unread bar may still move the rows: the row is taken at rest.
    const std::optional<Row> first =
        rowAtRest(b, [](const Row& r) { return (r.flags & 16) && r.text.rfind("Old ", 0) == 0; });
    ASSERT_STEP(first, "B's history at its first unread message", b);
    const std::string quotedText = first->text;
    const int quotedNumber = std::stoi(quotedText.substr(4));
    EXPECT_LE(quotedNumber, 150 - 60) << "the first unread message lies far above the newest";
    uint64_t quotedStamp = 0;
    for (const auto& m : run.chat->control().history(run.privateChat(), 400))
        if (m.body == quotedText) quotedStamp = m.stamp;
    ASSERT_NE(quotedStamp, 0u);

    // B replies to it from its context menu.
    const bool replying = chooseFromMenu(b, *first, kPeerBubble, "Reply", "e2e_chat_58_reply_menu_b");
    ASSERT_STEP(replying, "the message's context menu with Reply", b);
    ASSERT_STEP(shown(b, "MessageEditorTopBar"), "the editor's bar naming the message replied to", b);
    ASSERT_NO_FATAL_FAILURE(b.clickWhenShown("MessageFieldFocusNode"));
    b.type("About the first");
    b.xdotool({"key", "Return"});
    std::optional<DevService::Chat::Message> reply;
    ASSERT_TRUE(b.waitUntil(
        [&] {
            const auto h = run.chat->control().history(run.privateChat(), 400);
            if (h.empty() || h.back().sender != run.bobUser) return false;
            reply = h.back();
            return true;
        },
        kShort))
        << "no reply reached the service\n"
        << b.log();
    const UCP::ChatMessageInfo info = ChatRun::infoOf(*reply);
    const nlohmann::json meta = nlohmann::json::parse(info.text3, nullptr, false);
    EXPECT_TRUE(meta.is_object() && meta.value("type", std::string()) == "quote") << info.text3;
    EXPECT_EQ(meta.is_object() ? meta.value("sentTS", uint64_t(0)) : 0u, quotedStamp) << info.text3;

    // A shows the reply at its newest; the quoted message is far above, out of view.
    ASSERT_NO_FATAL_FAILURE(openChatNamed(a, "Bob"));
    const auto quote = rowWithText(a, "About the first");
    ASSERT_TRUE(quote) << probeOf(a);
    EXPECT_FALSE(rowExactly(a, quotedText, std::chrono::seconds(0)));
    settle(a);
    // The arrow sits at the top of the bordered block, 12 px right of the border; the click goes
    // once the program sees the pointer on the reply's row.
    Pixels accent;
    Row quoteAt = *quote; // where the reply's row was when clicked
    const bool clicked = clickRow(a, quote->ts, [&](const Row& now) -> std::optional<QPoint> {
        quoteAt = now;
        accent = pixelsIn(a.grab("e2e_chat_59_quote_a"), now, kAccent);
        if (accent.count == 0) return std::nullopt;
        return QPoint(accent.left + 12 + 10, accent.top + 10);
    });
    ASSERT_STEP(clicked, "the quote's border and arrow in A's reply", a);
    const auto target = rowExactly(a, quotedText);
    settle(a);
    const auto view = a.find("ChatHistoryFocusNode");
    run.grabBoth("59_quote_clicked");
    ASSERT_TRUE(target) << "the quoted message came into view\n" << probeOf(a);
    ASSERT_TRUE(view) << probeOf(a);
    const auto place = rowExactly(a, quotedText, std::chrono::seconds(0));
    ASSERT_TRUE(place);
    EXPECT_GE(place->y, view->y) << probeOf(a);
    EXPECT_LE(place->y + place->h, view->y + view->h) << probeOf(a);
    const auto window = a.find("appWindow");
    ASSERT_TRUE(window) << probeOf(a);
    // Within the loaded window the list scrolls up by the heights from the quote to the quoted
    // message, that one's included, and 26 px: its top comes 26 px below where the quote's top
    // was. Reloaded around it instead, its top lies (H - 200) * 0.85 above the history's bottom
    // edge (H: the window's content height).
    const int topBelowQuote = place->y - quoteAt.y;
    const int topAboveEnd = view->y + view->h - place->y;
    const int reloaded = int((window->h - 200) * 0.85);
    std::cerr << "quoted row y " << place->y << " h " << place->h << "; quote row y " << quoteAt.y << "; history y "
              << view->y << " h " << view->h << "; window h " << window->h << ": top " << topBelowQuote
              << " px below the quote's top, " << topAboveEnd << " px above the history's end (reloaded: " << reloaded
              << ")\n";
    EXPECT_TRUE(std::abs(topBelowQuote - 26) <= 1 || std::abs(topAboveEnd - reloaded) <= 1)
        << "top " << topBelowQuote << " px below the quote's top, " << topAboveEnd << " px above the history's end";
}

} // namespace
