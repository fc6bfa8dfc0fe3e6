// The chats list: paging, order, search with groups and suggestions, rows, menus, the left pane.
#include "ChatListFixture.h"
#include "TKD/Zaz/ZazContactsFilter.h"
#include "TKD/Zaz/ZazMsgEditorState.h"
#include "Tallik/Chat/ChatListItem.h"
#include "Tallik/Chat/ChatListItemDelegate.h"
#include "Tallik/Chat/ChatRowTicker.h"
#include "Tallik/Chat/ChatsListModel.h"
#include "Tallik/Chat/ChatsListState.h"
#include "Tallik/Chat/ChatsListWidget.h"
#include "Tallik/Chat/LeftWidget.h"
#include "Tallik/Widgets/Text/FadeText.h"
#include "Tallik/Widgets/Text/TextController.h"
#include "Tallik/Widgets/Persona/ContactPhoneSelector.h"
#include "Tallik/Widgets/Overlay/ContextMenu.h"
#include "Tallik/Widgets/Dialogs/NLWaitDialog.h"
#include "Tallik/Widgets/Text/KitLineEdit.h"
#include "Tallik/Widgets/Text/SearchInput.h"
#include "Tallik/Widgets/Overlay/TooltipOverlayItem.h"
#include "TKD/Zaz/ZazContact.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QLabel>
#include <QListView>
#include <QScrollBar>

#include <algorithm>

namespace ChatListTest {
namespace {

using Tallik::Chat::ChatListItem;
using Tallik::Chat::ChatsListModel;
using Tallik::Chat::ChatsListWidget;

// Fixture for the tests that drive a whole list or its model. It adds a list builder, a reader of
// row names and a record of the chats that taps hand over. The builder's callback captures the
// fixture, so a list must not outlive the test object; the tests keep it in a local for that
// reason.
class ChatsList : public ChatListFixture {
protected:
    // The size matters as much as the wiring: 360 by 600 decides how many rows fit. Three chats
    // fit whole, so the last one is asked for on the first show, while twenty overflow and give
    // the scroll bar a range. Pass a search controller to share its text; without one the list
    // gets a null controller.
    std::unique_ptr<ChatsListWidget> makeList(std::shared_ptr<Tallik::Widgets::TextController> search = nullptr,
                                              bool withMenu = true)
    {
        auto w = std::make_unique<ChatsListWidget>(
            ctx(), persona(), [this](const std::shared_ptr<TKD::Zaz::ZazChat>& c) { tapped.push_back(c); }, search,
            nullptr, withMenu);
        w->resize(360, 600);
        return w;
    }
    // Reads the rows through DisplayRole, as a view would, so a wrong result may come from the
    // model's order as well as from the chat names. An empty model gives an empty vector.
    std::vector<std::string> names(const ChatsListModel& m)
    {
        std::vector<std::string> out;
        for (int i = 0; i < m.rowCount(); ++i)
            out.push_back(m.data(m.index(i), Qt::DisplayRole).toString().toStdString());
        return out;
    }
    // Filled by the callback that makeList installs, in the order of the taps. Tests compare its
    // entries with model(chat) as shared pointers, so they check that it is the same chat object
    // and not just one with an equal name.
    std::vector<std::shared_ptr<TKD::Zaz::ZazChat>> tapped;
};

// No call to fetchMore is needed for the first request: showing the list and running the event
// loop makes the view ask for its rows, and reaching the last one sets off the load. Comparing the
// whole vector with one "20" checks both the page size and that the request was made once.
TEST_F(ChatsList, ReachingTheLastLoadedChatAsksForTwentyMoreOnceAndNotWhileALoadRuns)
{
    startClient();
    for (int i = 0; i < 3; ++i) addChat({.type = 2, .name = "Chat " + std::to_string(i)});
    auto list = makeList();
    list->show();
    QApplication::processEvents();
    ASSERT_EQ(loads(), std::vector<std::string>{"20"});
    const auto debug = fake().logTexts("debug");
    // The number in the log line is a zero-based row: with three chats loaded the last row is 2.
    EXPECT_NE(std::find(debug.begin(), debug.end(), "Requested last chat item 2, try load more ..."), debug.end());

    loading = 1;
    // The two guards are tried one at a time. Here a load is running while more chats may still
    // exist; below, no load runs but all chats are loaded. Either one alone must hold back a
    // second request, so the count stays 1 both times.
    list->model().fetchMore({});
    EXPECT_EQ(loads().size(), 1u);
    loading = 0;
    allLoaded = 1;
    list->model().fetchMore({});
    EXPECT_EQ(loads().size(), 1u);
}

// The new chats are appended below the loaded ones, so the range of the scroll bar grows while its
// value has to stay. A model reset on a new page would send the view back to the top and fail the
// last check.
TEST_F(ChatsList, ANewPageOfChatsKeepsTheScrollPosition)
{
    startClient();
    for (int i = 0; i < 20; ++i) addChat({.type = 2, .name = "Chat " + std::to_string(i)});
    auto list = makeList();
    list->show();
    // The view lays out its rows while events run. Before that the maximum of the bar may still be
    // 0, and the scroll below would then go nowhere.
    QApplication::processEvents();
    QScrollBar* bar = list->view()->verticalScrollBar();
    bar->setValue(bar->maximum());
    const int before = bar->value();
    // Guards the test itself: if all twenty rows fitted into the window, the value would be 0
    // before and after, and the comparison at the end would prove nothing.
    ASSERT_GT(before, 0);
    for (int i = 20; i < 40; ++i) addChat({.type = 2, .name = "Chat " + std::to_string(i)});
    QApplication::processEvents();
    EXPECT_EQ(list->model().rowCount(), 40);
    EXPECT_EQ(bar->value(), before);
}

// The order comes from the position of each chat in the persona's list and not from names or from
// the order in which the model met them. Carl goes from 2 to 0, and Ann and Bob each move down by
// one.
TEST_F(ChatsList, RowsFollowTheOrderOfThePersonasChatsList)
{
    startClient();
    addChat({.name = "Ann"});
    addChat({.name = "Bob"});
    FakeChat& carl = addChat({.name = "Carl"});
    auto list = makeList();
    EXPECT_EQ(names(list->model()), (std::vector<std::string>{"Ann", "Bob", "Carl"}));
    // The native list moves Carl to the top.
    chats[0].position = 1;
    chats[1].position = 2;
    carl.position = 0;
    // All three positions are written before this call, so the list is already in its new order
    // when the persona hears of the move. The last two arguments match Carl's new and former
    // place, 0 and 2; a chat that was not in the list before is announced with -1 instead, as the
    // next test does.
    personas[0].link.callbacks.onChatPlaced(int32_t(personas[0].link.context), TKDFake::Handle{&carl}, 0, 2);
    EXPECT_EQ(names(list->model()), (std::vector<std::string>{"Carl", "Ann", "Bob"}));
}

// A new chat at the top and a chat that leaves change the rows in place: the view keeps the row
// under the pointer (its hover) and the rows it has laid out, without a reset.
TEST_F(ChatsList, ANewChatAtTheTopAndAChatLeavingKeepTheRowsInPlace)
{
    startClient();
    addChat({.name = "Ann"});
    FakeChat& bob = addChat({.name = "Bob"});
    addChat({.name = "Carl"});
    auto list = makeList();
    list->show();
    QApplication::processEvents();
    QSignalSpy resets(&list->model(), &QAbstractItemModel::modelReset);
    // Qt moves a persistent index along with its row when the model announces inserts and removals
    // properly, and makes it invalid on a reset. That makes it a witness for in-place changes:
    // Carl goes from 2 to 3 when Dora arrives and back to 2 when Bob leaves.
    QPersistentModelIndex carlRow = list->model().index(2);

    // Put into the container directly instead of through addChat, so that the test itself sends
    // the one notification, with Dora at place 0. The references to earlier chats, such as bob,
    // are used again afterwards, so the container has to keep them valid while it grows.
    FakeChat& dora = chats.emplace_back(FakeChat{.name = "Dora"});
    dora.position = 0;
    // Shifts every chat but the last, which is Dora: Ann gets 1, Bob 2 and Carl 3. Together with
    // Dora's 0 the positions stay unique and without gaps.
    for (size_t i = 0; i + 1 < chats.size(); ++i) chats[i].position = uint32_t(i + 1);
    personas[0].link.callbacks.onChatPlaced(int32_t(personas[0].link.context), TKDFake::Handle{&dora}, 0, -1);
    EXPECT_EQ(names(list->model()), (std::vector<std::string>{"Dora", "Ann", "Bob", "Carl"}));
    EXPECT_EQ(carlRow.row(), 3) << "the row moved down with its chat";

    // A chat that leaves is named by its refId and not by a handle. Bob sat above Carl, so Carl's
    // row moves up by one.
    personas[0].link.callbacks.onChatRemoved(int32_t(personas[0].link.context), bob.refId);
    EXPECT_EQ(names(list->model()), (std::vector<std::string>{"Dora", "Ann", "Carl"}));
    EXPECT_EQ(carlRow.row(), 2);
    EXPECT_EQ(resets.count(), 0);
}

// A search can only find loaded chats, so it asks for 50 more when fewer than 150 are loaded and
// more exist. The test walks through the three situations: all loaded, 120 loaded, and 150 loaded.
TEST_F(ChatsList, SearchLoadsFiftyMoreBelowOneHundredFiftyLoadedChats)
{
    startClient();
    for (int i = 0; i < 120; ++i) addChat({.name = "Chat " + std::to_string(i)});
    // Counts just the requests for 50, so that ordinary list pages of another size do not disturb
    // the numbers. It reads the log of loads afresh on each call, which lets the checks compare
    // totals over time.
    auto fifties = [this] {
        const std::vector<std::string> all = loads();
        return std::count(all.begin(), all.end(), "50");
    };
    {
        // Set before the search text, because the text is what sets off the request. The model
        // lives in its own block and is gone before the second one is made, so it cannot add
        // requests to the later counts.
        allLoaded = 1;
        ChatsListModel all(ctx(), persona());
        all.setSearchText("chat 1");
        EXPECT_EQ(fifties(), 0) << "all loaded";
        allLoaded = 0;
    }
    ChatsListModel model(ctx(), persona());
    model.setSearchText("chat 1");
    EXPECT_EQ(fifties(), 1) << "120 loaded";
    // The 50 arrive while the load runs.
    loading = 1;
    // Thirty chats, not fifty, so that the count lands on the limit exactly: 120 + 30 = 150. The
    // loading flag is up meanwhile, so the model cannot ask again while it takes in each new chat.
    for (int i = 120; i < 150; ++i) addChat({.name = "Chat " + std::to_string(i)});
    loading = 0;
    EXPECT_EQ(fifties(), 1);
    // A new text gives the model another occasion to load, so the unchanged count shows that the
    // limit held it back and not a lack of searches.
    model.setSearchText("chat 14");
    EXPECT_EQ(fifties(), 1) << "150 loaded";
    EXPECT_EQ(model.foundCount(), 11); // 14, 140 .. 149
}

// Follows one search from the typed text to the rows. Two chats match, and the two suggestions of
// the native filter come below them, four rows in all. The peer of each matching private chat goes
// to the filter as an ignored user, so that nobody is listed both as a chat and as a suggestion.
TEST_F(ChatsList, SearchFindsChatsByNameAndLeavesTheirPeersOutOfTheSuggestions)
{
    startClient();
    // Only the address is used: it plays the native filter that the fake hands out. It is declared
    // before the model, as is the count below, so both are still alive when the model is
    // destroyed.
    int filter = 0;
    uint32_t suggestions = 2;
    TKD_FAKE_ON(tkd_zaz_cnl_createFilter, [&](void*, int32_t) -> void* { return &filter; });
    // Captures the count by reference, so that setting it to 0 later changes what the same fake
    // answers without installing it again.
    TKD_FAKE_ON(tkd_zaz_cnf_size, [&](void*) { return suggestions; });
    addChat({.type = 1, .peer = 42, .name = "Alice Smith"});
    addChat({.type = 2, .name = "Book club"});
    addChat({.type = 2, .name = "alice's party"});
    ChatsListModel model(ctx(), persona());
    // The text carries a left-to-right mark, outer spaces and capitals, all of which have to go
    // before matching. What is left is "alice", and it must match "Alice Smith" and "alice's
    // party" alike, whatever their case.
    model.setSearchText(QString::fromUtf8("\u200E ALICE "));
    EXPECT_EQ(model.filterText(), "alice");
    EXPECT_EQ(model.foundCount(), 2);
    ASSERT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.rowAt(0).chat->displayName(), "Alice Smith");
    EXPECT_EQ(model.rowAt(1).chat->displayName(), "alice's party");
    EXPECT_EQ(model.rowAt(2).kind, ChatsListModel::RowKind::suggestion);
    // The header belongs to the first suggestion row and is not a row of its own. That is why four
    // rows are two chats and two suggestions, and why the row after it must not carry the flag.
    EXPECT_TRUE(model.rowAt(2).header);
    EXPECT_FALSE(model.rowAt(3).header);
    // One call is enough: of the three chats only Alice Smith's is a private one with a peer, 42.
    // Argument 0 of a recorded call is the object it was made on, so the user id is argument 1.
    ASSERT_EQ(fake().count("tkd_zaz_cnf_addIgnoreUID"), 1u);
    EXPECT_EQ(fake().last("tkd_zaz_cnf_addIgnoreUID")->args.at(1), "42");
    EXPECT_EQ(fake().last("tkd_zaz_cnf_setFilter")->args.at(3), "1"); // forced

    // No match and no suggestions: an empty list without the header.
    suggestions = 0;
    model.setSearchText("zzz");
    EXPECT_EQ(model.rowCount(), 0);
    // An empty search drops the filter and lists every chat again.
    model.setSearchText("");
    // The filter has to be destroyed once when the search ends: no call would leak it, and a
    // second call would release it twice. The count covers the whole test, so it also shows that
    // changing the text to "zzz" did not drop the filter early.
    EXPECT_EQ(fake().count("tkd_zaz_cnf_destroy"), 1u);
    EXPECT_EQ(model.rowCount(), 3);
}

// The contact has a name and nothing else, so a tap finds neither a user to chat with nor a number
// to look up. The tap callback must stay silent and a warning must be on top instead. The texts
// are compared word for word, so a change of wording has to be made here too.
TEST_F(ChatsList, ASuggestedContactWithoutUserOrNumberWarnsThatTheChatCannotOpen)
{
    startClient();
    int filter = 0;
    auto& contact = fake().make<TKDFake::Contact>();
    contact.info.name = contact.view("Nobody Known");
    TKD_FAKE_ON(tkd_zaz_cnl_createFilter, [&](void*, int32_t) -> void* { return &filter; });
    TKD_FAKE_ON(tkd_zaz_cnf_size, [](void*) { return 1u; });
    TKD_FAKE_ON(tkd_zaz_cnf_contact, [&](void*, uint32_t) -> void* { return contact.handle(); });
    auto list = makeList();
    // Typing into the field takes the same path as a user's search, from the field through the
    // controller to the model, where the model tests call setSearchText directly.
    list->search()->field()->setText("nobody");
    ASSERT_EQ(list->model().rowCount(), 1);
    list->tapRow(0);
    EXPECT_TRUE(tapped.empty());
    ASSERT_NE(topItem(), nullptr);
    EXPECT_EQ(linesOf(topItem(), "warningTitle"), "Unable open chat");
    EXPECT_EQ(linesOf(topItem(), "warningMessage"), "This contact not have a phone number");
}

// One line of the table below: the state of the chat, and the second line that the row must show
// for it. The name goes into the failure message, as all cases run in one test.
struct LookCase {
    const char* name;
    bool typing;
    bool draft;
    bool selected;
    const char* text; // last message, "" for none
    const char* line;
};

TEST_F(ChatsList, SecondLineShowsTypingThenDraftThenTheLastMessage)
{
    startClient();
    const LookCase cases[] = {
        {"typing beats draft", true, true, false, "Hi", "Typing"}, {"draft", false, true, false, "Hi", "<draft>"},
        {"selected hides draft", false, true, true, "Hi", "Hi"},   {"last message", false, false, false, "Hi", "Hi"},
        {"no messages", false, false, false, "", "No messages"},
    };
    for (const LookCase& c : cases) {
        // A null pointer, not a message with empty text, is what makes a chat without messages.
        FakeMessage* last = *c.text ? &message(c.text, 1700000000) : nullptr;
        FakeChat& f = addChat(
            {.type = 1, .peer = 7, .typing = c.typing ? 1 : 0, .name = "Peer", .typingFirst = "Bob", .last = last});
        auto chat = model(f);
        if (c.draft) {
            auto draft = std::make_shared<TKD::Zaz::ZazMsgEditorState>();
            draft->text = "unsent";
            chat->setEditorState(draft);
        }
        Tallik::Chat::ChatsListState state;
        // Selection is part of the list's state and not of the chat, so the same chat can give
        // another line in another list. A default state has no selected chat.
        if (c.selected) state.selectedChat = chat;
        ChatListItem::Look look = ChatListItem::lookOf(ctx(), *chat, state);
        EXPECT_EQ(look.secondLine.toStdString(), c.line) << c.name;
        // A typing line is 14 px regular accent, unread messages or not.
        look.unread = 3;
        const Tallik::Widgets::TextLook second = ChatListItem::secondLook(look);
        EXPECT_EQ(second.pixelSize, 14) << c.name;
        // With 3 unread messages every line but the typing one turns demi-bold in the text colour,
        // the draft and "No messages" included. One look with unread set therefore checks both the
        // emphasis and its exception.
        EXPECT_EQ(second.weight, c.typing ? QFont::Normal : QFont::DemiBold) << c.name;
        EXPECT_EQ(second.color, c.typing ? Tallik::Widgets::KitColors::accent : ChatListItem::kText) << c.name;
    }
}

TEST_F(ChatsList, UnreadCountAndUnconfirmedLastMessageShowOnTheRow)
{
    startClient();
    // The upper 32 bits of the id are all ones and the lower ones zero, and the row takes such a
    // message as not yet confirmed. The cast comes before the shift on purpose: shifting a 32-bit
    // value by 32 is undefined.
    FakeMessage& pending = messages.emplace_back(FakeMessage{uint64_t(0xFFFFFFFFu) << 32, "sending"});
    FakeChat& f = addChat({.type = 2, .unread = 5, .name = "Team", .last = &pending});
    const ChatListItem::Look look = ChatListItem::lookOf(ctx(), *model(f), {});
    EXPECT_EQ(look.unread, 5);
    // The message counts as the last one although it is pending; what changes is that the row
    // marks it as pending and leaves the time empty.
    EXPECT_TRUE(look.hasLast);
    EXPECT_TRUE(look.pending);
    EXPECT_TRUE(look.time.isEmpty());
}

// Pin and Delete are offered for every chat here. Mute goes when the user has left, and Leave
// needs a group chat that the user is a member of and that is not linked to a group. Pinned and
// muted chats get the opposite words in the same places, so the order of entries is part of the
// check.
TEST_F(ChatsList, ContextMenuEntriesFollowMembershipAndChatKind)
{
    startClient();
    struct Case {
        const char* name;
        FakeChat chat;
        std::vector<std::string> items;
    };
    const std::vector<Case> cases = {
        {"member of a group chat", {.type = 2, .name = "G"}, {"Pin", "Mute", "Leave", "Delete"}},
        {"left group chat", {.type = 2, .member = 0, .name = "G"}, {"Pin", "Delete"}},
        {"private chat", {.type = 1, .peer = 3, .name = "P"}, {"Pin", "Mute", "Delete"}},
        {"group-linked chat", {.type = 2, .group = 9, .name = "T"}, {"Pin", "Mute", "Delete"}},
        {"pinned and muted",
         {.type = 1, .peer = 3, .muted = 1, .pinned = 1, .name = "P"},
         {"Unpin", "Unmute", "Delete"}},
    };
    for (const Case& c : cases) {
        // The case is const, so the chat that the client sees is the copy made by addChat. The
        // membership is passed in from the chat itself, which is how the case with member 0 loses
        // Mute and Leave.
        auto chat = model(addChat(c.chat));
        std::vector<std::string> got;
        for (const auto& item : ChatListItem::menuItems(ctx(), chat, chat->isChatMember()))
            got.push_back(item.text.toStdString());
        EXPECT_EQ(got, c.items) << c.name;
    }
    // The last chat added is the pinned and muted one, so its first two entries are Unpin and
    // Unmute. Running their actions must send 0, the switched-off value, as argument 1 of each
    // native call. No menu has to be open for that.
    auto chat = model(chats.back());
    auto items = ChatListItem::menuItems(ctx(), chat, true);
    items.at(0).action();
    EXPECT_EQ(fake().last("tkd_zaz_chat_pin")->args.at(1), "0");
    items.at(1).action();
    EXPECT_EQ(fake().last("tkd_zaz_chat_mute")->args.at(1), "0");
}

// Checks both directions. Selecting Ann in the shared state must reach the pane's list and the
// chat it shows; tapping Bob's row must change the shared state, and the list must then follow it.
// The list has no selection of its own that could drift from that state.
TEST_F(ChatsList, LeftPaneFollowsTheSelectedChatAndATapSelectsIt)
{
    startClient();
    FakeChat& a = addChat({.name = "Ann"});
    FakeChat& b = addChat({.name = "Bob"});
    Tallik::Chat::LeftWidget pane(ctx());
    auto& state = TKD::Zaz::ZazState::of(ctx());
    state.selectChat(model(a));
    EXPECT_EQ(pane.list()->model().listState().selectedChat, model(a));
    EXPECT_EQ(pane.shownChat(), model(a));
    pane.list()->tapRow(1);
    EXPECT_EQ(state.selectedChat(), model(b));
    EXPECT_EQ(pane.list()->model().listState().selectedChat, model(b));
}

// The pane is destroyed between the two halves, so the text has to be kept outside it, in
// something reached through the context. The row count shows that the new pane also applies the
// text at once: "bo" leaves one of the two chats, not just a filled field.
TEST_F(ChatsList, SearchTextOfTheLeftPaneSurvivesANewPane)
{
    startClient();
    addChat({.name = "Ann"});
    addChat({.name = "Bob"});
    {
        Tallik::Chat::LeftWidget pane(ctx());
        pane.list()->search()->field()->setText("bo");
        EXPECT_EQ(pane.list()->model().rowCount(), 1);
    }
    Tallik::Chat::LeftWidget again(ctx());
    EXPECT_EQ(again.list()->search()->field()->text(), "bo");
    EXPECT_EQ(again.list()->model().rowCount(), 1);
}

} // namespace
} // namespace ChatListTest

namespace ChatListTest {
namespace {

using Tallik::Chat::LeftWidget;

class LeftPaneWarning : public ChatListFixture {};

// Checks the decision alone, without showing a pane. The answer is to show the warning, to wait
// because the history may still turn out not to be empty, or to do nothing.
TEST_F(LeftPaneWarning, EmptyTextMessageChatWarnsOnceAndOnlyWithItsWholeHistoryKnown)
{
    startClient();
    struct Case {
        const char* name;
        FakeChat chat;
        bool limited;
        bool shownBefore;
        LeftWidget::WarningStep step;
    };
    // The first case is the one that warns. Apart from its cid each further case differs from it
    // in a single condition, so a failure points at the condition that was ignored. Keep that up
    // when adding cases.
    const std::vector<Case> cases = {
        {"empty, all loaded", {.sms = 1, .allHistory = 1, .cid = "a"}, true, false, LeftWidget::WarningStep::show},
        {"not all loaded yet", {.sms = 1, .cid = "b"}, true, false, LeftWidget::WarningStep::wait},
        {"already warned", {.sms = 1, .allHistory = 1, .cid = "c"}, true, true, LeftWidget::WarningStep::none},
        {"has history",
         {.sms = 1, .history = 3, .allHistory = 1, .cid = "d"},
         true,
         false,
         LeftWidget::WarningStep::none},
        {"not limited", {.sms = 1, .allHistory = 1, .cid = "e"}, false, false, LeftWidget::WarningStep::none},
        {"not a text-message chat", {.allHistory = 1, .cid = "f"}, true, false, LeftWidget::WarningStep::none},
    };
    for (const Case& c : cases) {
        auto chat = model(addChat(c.chat));
        QSet<QString> shown;
        // Warned chats are remembered by cid, so the set is filled with the cid of the case
        // itself. The set is made anew for each case, and no case can see the mark of another.
        if (c.shownBefore) shown.insert(QString::fromStdString(c.chat.cid));
        EXPECT_EQ(LeftWidget::warningStep(*chat, c.limited, shown), c.step) << c.name;
    }
}

// Fixture for the tests that look at row widgets, suggestions and redraws. The tests that begin
// with zuluSearch share the chat and the record of taps kept here; the others set up their own
// list or model.
class ChatsListRows : public ChatListFixture {
protected:
    // A list searching "zulu", whose one suggestion is the service user 77 with a private chat;
    // the chats its taps hand over go to tapped.
    std::unique_ptr<ChatsListWidget> zuluSearch()
    {
        // Starts the client itself, so tests that use this helper must not do so again. The
        // suggestion is set up before the text is typed, because typing runs the filter.
        startClient();
        suggestContact(77, "Zed Zulu");
        // The chat is named "Zed" so that "zulu" does not match it. With "Zed Zulu" it would come
        // up as a found chat and the suggestion would not be the only row.
        zed = &addChat({.type = 1, .peer = 77, .name = "Zed"});
        TKD_FAKE_ON(tkd_zaz_chl_startPrivateChat, [this](void*, uint64_t) -> void* { return zed; });
        auto list = std::make_unique<ChatsListWidget>(
            ctx(), persona(), [this](const std::shared_ptr<TKD::Zaz::ZazChat>& c) { tapped.push_back(c); }, nullptr,
            nullptr, true);
        list->search()->field()->setText("zulu");
        return list;
    }
    // Shows the list; row is the suggestion's row in the view, contactRow the contact row in it.
    void showSuggestion(ChatsListWidget& list, QPointer<QWidget>& row, QPointer<QWidget>& contactRow)
    {
        list.resize(360, 500);
        list.show();
        ASSERT_EQ(list.model().rowCount(), 1);
        // A QPointer turns null when its widget is destroyed. The tests rely on that to tell a row
        // that was kept from one that was made again, which a plain pointer could not do.
        row = list.view()->indexWidget(list.model().index(0));
        ASSERT_TRUE(row);
        contactRow = row->findChild<QWidget*>("contactRow");
        ASSERT_TRUE(contactRow);
    }
    // Null until zuluSearch sets it. The fake for starting a private chat reads it at the time of
    // the call.
    FakeChat* zed = nullptr;
    std::vector<std::shared_ptr<TKD::Zaz::ZazChat>> tapped;
};

// The four ids cover each outcome. 0 has no group info and is skipped, 5 already has its chat in
// the list and shows as that chat, 6 shows as a group row, and 7 has no chat id and is left out.
// That makes two rows, with group 5 listed once.
TEST_F(ChatsListRows, GroupsOfTheUserJoinTheSearchOnceAndOnlyWithAChat)
{
    startClient();
    struct Group {
        std::string name, chat;
    };
    std::map<uint64_t, Group> groups = {{5, {"Design team", "c5"}},
                                        {6, {"Design crew", "c6"}},
                                        {7, {"Design void", ""}}};
    const std::vector<uint64_t> ids = {0, 5, 6, 7};
    int user = 0;
    TKD_FAKE_ON(tkd_zaz_per_user, [&](void*) -> void* { return &user; });
    TKD_FAKE_ON(tkd_zaz_user_groupsCount, [&](void*) { return uint32_t(ids.size()); });
    TKD_FAKE_ON(tkd_zaz_user_groupId, [&](void*, uint32_t i) { return ids.at(i); });
    // The address of the map's entry serves as the native contact. Entries of a std::map do not
    // move, so the other fakes can recognise the group by that address or cast it back.
    TKD_FAKE_ON(tkd_zaz_ul_groupInfo, [&](void*, uint64_t id) -> void* {
        auto it = groups.find(id);
        return it == groups.end() ? nullptr : &it->second;
    });
    TKD_FAKE_ON(tkd_zaz_cnt_userInfo, [&](void* contact, void*) {
        tkd_zaz_ContactInfo info{};
        for (auto& [id, g] : groups)
            if (&g == contact) info.firstName = str(g.name);
        return info;
    });
    TKD_FAKE_ON(tkd_zaz_cnt_chatHexStr, [&](void* contact, void*) { return str(static_cast<Group*>(contact)->chat); });
    addChat({.type = 2, .group = 5, .name = "ignored: group chats take the group's name"});
    FakeChat& crewChat = addChat({.type = 2, .name = "Crew room"});
    // Answers with "Crew room" for any id. That chat does not match "design" by its own name, so
    // it can only reach the tap record through the row of group 6.
    TKD_FAKE_ON(tkd_zaz_chl_chatWithId, [&](void*, void*) { return crewChat.refId; });

    // Hides the fixture's member of the same name; this test's list reports here.
    std::vector<std::shared_ptr<TKD::Zaz::ZazChat>> tapped;
    ChatsListWidget list(
        ctx(), persona(), [&](const std::shared_ptr<TKD::Zaz::ZazChat>& c) { tapped.push_back(c); }, nullptr, nullptr,
        true);
    list.search()->field()->setText("design");
    ChatsListModel& m = list.model();
    ASSERT_EQ(m.foundCount(), 2);
    EXPECT_EQ(m.rowAt(0).kind, ChatsListModel::RowKind::chat);
    EXPECT_EQ(m.rowAt(0).chat->displayName(), "Design team");
    EXPECT_EQ(m.rowAt(1).kind, ChatsListModel::RowKind::group);
    EXPECT_EQ(m.rowAt(1).group.groupId, 6u);
    list.tapRow(1);
    ASSERT_EQ(tapped.size(), 1u);
    EXPECT_EQ(tapped[0], model(crewChat));
}

TEST_F(ChatsListRows, ASuggestedServiceUserOpensThePrivateChatWithThem)
{
    // Keeps the list alive for the whole test, while the reference below just saves the
    // dereferencing.
    const std::unique_ptr<ChatsListWidget> shown = zuluSearch();
    ChatsListWidget& list = *shown;
    ASSERT_EQ(list.model().rowCount(), 1);
    list.tapRow(0);
    ASSERT_EQ(tapped.size(), 1u);
    EXPECT_EQ(tapped[0], model(*zed));
    // The recorded arguments are strings, so the user id is compared as text. It shows that the
    // chat was asked for by the suggested user and not merely that some chat came back.
    EXPECT_EQ(fake().last("tkd_zaz_chl_startPrivateChat")->args.at(1), "77");
    const auto debug = fake().logTexts("debug");
    EXPECT_NE(std::find(debug.begin(), debug.end(), "Start chat for suggested contact 77"), debug.end());
}

// An update of the suggestions under the same search keeps the rows in the list (no reset): the
// suggestion row under a press stays until the press is over and its tap opens the chat; then it
// is made again from the filter, as every other suggestion row was at once.
TEST_F(ChatsListRows, ASuggestionKeepsItsPressWhileTheSuggestionsUpdate)
{
    const std::unique_ptr<ChatsListWidget> shown = zuluSearch();
    ChatsListWidget& list = *shown;
    QPointer<QWidget> row, contactRow;
    ASSERT_NO_FATAL_FAILURE(showSuggestion(list, row, contactRow));
    QTest::mousePress(contactRow, Qt::LeftButton, {}, contactRow->rect().center());
    // Calls the update as the filter would, between press and release, which is the moment when
    // remaking the row would lose the press.
    list.model().suggestions()->onListUpdated();
    // Widgets removed with deleteLater go away only when their DeferredDelete event is delivered.
    // Without this line a row that was given up would still exist, and the next check would pass
    // wrongly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(contactRow) << "the row the press went to";
    // The view must still hold the very same widget at this index. A row that merely survived
    // outside the view would pass the check above and fail this one.
    EXPECT_EQ(list.view()->indexWidget(list.model().index(0)), row.data());
    QTest::mouseRelease(contactRow, Qt::LeftButton, {}, contactRow->rect().center());
    ASSERT_EQ(tapped.size(), 1u) << "the press became a tap";
    EXPECT_EQ(tapped[0], model(*zed));
    // First the queued calls, which may remake rows now that the press is over, then the deletions
    // they have scheduled. In the other order a late removal would go unseen.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(row) << "still the same contact after the press: the row stays";

    // Without a press the rows are made again at once, and the list keeps its rows meanwhile.
    list.search()->field()->setText("zul");
    // Fetched again because the search text has changed, and the row from the first half may have
    // been replaced since then.
    QPointer<QWidget> before = list.view()->indexWidget(list.model().index(0));
    ASSERT_TRUE(before);
    list.model().suggestions()->onListUpdated();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(before);
    EXPECT_NE(list.view()->indexWidget(list.model().index(0)), nullptr);
    grab(list, "chats-list-suggestion-kept");
}

// An update of the suggestions keeps a row while it shows the same contact at the same place (the
// pointer on it and its hover stay); a row whose contact now shows something else is made again.
TEST_F(ChatsListRows, ASuggestionRowStaysWhileItShowsTheSameContact)
{
    startClient();
    // Kept as a reference, so that the contact can be renamed in place further down, as when its
    // data changes under an unchanged suggestion.
    TKDFake::Contact& zulu = suggestContact(77, "Zed Zulu");
    ChatsListWidget list(ctx(), persona(), nullptr, nullptr, nullptr, true);
    list.search()->field()->setText("zulu");
    list.resize(360, 500);
    list.show();
    ASSERT_EQ(list.model().rowCount(), 1);
    QPointer<QWidget> row = list.view()->indexWidget(list.model().index(0));
    ASSERT_TRUE(row);
    // Nothing about the contact has changed, so this update must leave the widget alone. It is the
    // counterpart to the renaming below, where the same call must replace it.
    list.model().suggestions()->onListUpdated();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(row) << "the same contact keeps its row";
    EXPECT_EQ(list.view()->indexWidget(list.model().index(0)), row.data());

    // Same contact and same place, but the shown name differs. Comparing contacts by identity
    // alone would keep the row here, with the old name still on it.
    zulu.info.name = zulu.view("Zed Zulu-Smith");
    list.model().suggestions()->onListUpdated();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(row) << "a renamed contact's row is made again";
    // The old row being gone is not enough: a replacement has to stand at the same index already,
    // or the suggestion would show no contact row.
    QWidget* renamed = list.view()->indexWidget(list.model().index(0));
    ASSERT_NE(renamed, nullptr);
    grab(list, "chats-list-suggestion-renamed");
}

// A change of the chats list under the same search filters again with the rows kept in place: a
// chat that now matches comes in above the suggestions, and the suggestion row under a press moves
// down with its row instead of being made again, so the press still becomes its tap.
TEST_F(ChatsListRows, ASuggestionKeepsItsPressWhileTheChatsListChanges)
{
    const std::unique_ptr<ChatsListWidget> shown = zuluSearch();
    ChatsListWidget& list = *shown;
    QPointer<QWidget> row, contactRow;
    ASSERT_NO_FATAL_FAILURE(showSuggestion(list, row, contactRow));
    QSignalSpy resets(&list.model(), &QAbstractItemModel::modelReset);
    QTest::mousePress(contactRow, Qt::LeftButton, {}, contactRow->rect().center());
    // The name matches "zulu", so the chat enters at row 0 and pushes the suggestion to row 1,
    // between press and release. The checks below look for the same widget at index 1.
    addChat({.type = 2, .name = "Zulu room"});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(list.model().rowCount(), 2);
    EXPECT_EQ(list.model().rowAt(0).chat->displayName(), "Zulu room");
    EXPECT_EQ(list.model().rowAt(1).kind, ChatsListModel::RowKind::suggestion);
    ASSERT_TRUE(contactRow) << "the row the press went to";
    EXPECT_EQ(list.view()->indexWidget(list.model().index(1)), row.data());
    QTest::mouseRelease(contactRow, Qt::LeftButton, {}, contactRow->rect().center());
    ASSERT_EQ(tapped.size(), 1u) << "the press became a tap";
    EXPECT_EQ(tapped[0], model(*zed));

    // A chat that no longer matches leaves; the suggestion row moves up. The list never reset.
    QCoreApplication::sendPostedEvents();
    // The last chat added is "Zulu room". Changing its name in the fake tells nobody, so the model
    // is notified by hand in the next line and has to run its filter again.
    chats.back().name = "Yankee room";
    list.model().onChatsListChanged();
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(list.model().rowCount(), 1);
    EXPECT_EQ(list.model().rowAt(0).kind, ChatsListModel::RowKind::suggestion);
    EXPECT_NE(list.view()->indexWidget(list.model().index(0)), nullptr);
    // The spy has been counting since before the press, so this covers both the chat that came in
    // and the one that left.
    EXPECT_EQ(resets.count(), 0);
    grab(list, "chats-list-suggestion-kept-through-a-list-change");
}

TEST_F(ChatsListRows, SuggestionsShowAsTheContactsListsRowsUnderTheirHeader)
{
    startClient();
    // User id 0 makes this a contact without a user, so the row has to fall back on the phone
    // number.
    TKDFake::Contact& contact = suggestContact(0, "Pat Phone");
    contact.info.display = contact.view("+1 555 0001");
    // These are static so that the fakes below can use them without capturing anything.
    static int abSource = 0;
    static const std::string number = "15550001", display = "+1 555 0001";
    TKD_FAKE_ON(tkd_zaz_cnt_abInfo, [](void*) {
        tkd_zaz_ContactInfo info{};
        info.numbersCount = 1;
        info.source = TKDFake::Handle{&abSource};
        return info;
    });
    TKD_FAKE_ON(tkd_zaz_cni_number, [](void*, uint32_t) {
        tkd_zaz_PhoneNumberInfo n{};
        n.e164 = str(number);
        n.display = str(display);
        return n;
    });
    // An empty entry means that the lookup has no answer yet. A tap then has no user to open a
    // chat with, and what it leaves on top is closed at the end of the test.
    TKD_FAKE_ON(tkd_zaz_cli_getNLCEntry, [](void*, void*) {
        tkd_zaz_NLCEntry e{};
        return e;
    });
    ChatsListWidget list(ctx(), persona(), nullptr, nullptr, nullptr, true);
    list.resize(360, 500);
    list.show();
    list.search()->field()->setText("pat");
    ASSERT_EQ(list.model().rowCount(), 1);
    QWidget* row = list.view()->indexWidget(list.model().index(0));
    ASSERT_NE(row, nullptr) << "the suggestion is the contacts list's row";
    auto* contactRow = row->findChild<QWidget*>("contactRow");
    ASSERT_NE(contactRow, nullptr);
    // Under the "Suggestions" header (painted above it): the name and the number.
    EXPECT_GE(contactRow->mapTo(row, QPoint()).y(), Tallik::Chat::ChatListItemDelegate::headerHeight());
    // Name and number may sit in either kind of text widget, so both are collected and the test
    // does not depend on which one the row uses for which.
    std::vector<QString> texts;
    for (QWidget* w : row->findChildren<QWidget*>()) {
        if (auto* f = dynamic_cast<Tallik::Widgets::FadeText*>(w)) texts.push_back(f->text());
        if (auto* l = dynamic_cast<QLabel*>(w)) texts.push_back(l->text());
    }
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Pat Phone"), texts.end());
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const QString& t) { return t.contains("555"); }))
        << "the row shows the contact's number";
    // A tap on the row opens the number's chat as a tap on the list's row does.
    QTest::mouseClick(contactRow, Qt::LeftButton, {}, contactRow->rect().center());
    const auto debug = fake().logTexts("debug");
    // The log hides all but the last two digits: the eight digits of 15550001 become six stars and
    // 01. A full number in the log would fail this check.
    EXPECT_NE(std::find(debug.begin(), debug.end(), "Start chat for suggested number ******01"), debug.end());
    Tallik::Widgets::OverlayLayer::closeDialog(ctx());
}

// What a tap does depends on the count of numbers first and on the lookup second. One number with
// an answer opens the chat, one without an answer shows the wait dialog, and two numbers bring up
// the selector even though the lookup would answer.
TEST_F(ChatsListRows, ASuggestedNumberOpensItsUsersChatOnceTheLookupKnowsIt)
{
    struct Case {
        const char* name;
        std::vector<std::string> numbers;
        uint32_t answered;
        bool opens;
        bool waits;
        bool chooser;
    };
    const std::vector<Case> cases = {
        {"one number, known user", {"15550001"}, 1, true, false, false},
        {"one number, lookup running", {"15550001"}, 0, false, true, false},
        {"two numbers", {"15550001", "15550002"}, 1, false, false, true},
    };
    startClient();
    FakeChat& peer = addChat({.type = 1, .peer = 88, .name = "Number owner"});
    for (const Case& c : cases) {
        // The fakes capture these locals by reference, so they are installed again in each pass.
        // The list is declared after them and is therefore destroyed before them.
        int filter = 0;
        int abSource = 0;
        auto& contact = fake().make<TKDFake::Contact>();
        contact.info.name = contact.view("Pat Phone");
        TKD_FAKE_ON(tkd_zaz_cnl_createFilter, [&](void*, int32_t) -> void* { return &filter; });
        TKD_FAKE_ON(tkd_zaz_cnf_size, [](void*) { return 1u; });
        TKD_FAKE_ON(tkd_zaz_cnf_contact, [&](void*, uint32_t) -> void* { return contact.handle(); });
        TKD_FAKE_ON(tkd_zaz_cnt_abInfo, [&](void*) {
            tkd_zaz_ContactInfo info{};
            info.numbersCount = uint32_t(c.numbers.size());
            info.source = TKDFake::Handle{&abSource};
            return info;
        });
        TKD_FAKE_ON(tkd_zaz_cni_number, [&](void*, uint32_t i) {
            tkd_zaz_PhoneNumberInfo n{};
            n.e164 = str(c.numbers.at(i));
            return n;
        });
        TKD_FAKE_ON(tkd_zaz_cli_getNLCEntry, [&](void*, void*) {
            tkd_zaz_NLCEntry e{};
            // User 88 is the peer of the chat added above. With answered at 0 the result is 0 as
            // well, which is the state of a lookup still running.
            e.result = c.answered ? 88 : 0;
            e.answered = c.answered;
            return e;
        });
        TKD_FAKE_ON(tkd_zaz_chl_startPrivateChat, [&](void*, uint64_t) -> void* { return &peer; });

        std::vector<std::shared_ptr<TKD::Zaz::ZazChat>> tapped;
        auto list = std::make_unique<ChatsListWidget>(
            ctx(), persona(), [&](const std::shared_ptr<TKD::Zaz::ZazChat>& ch) { tapped.push_back(ch); }, nullptr,
            nullptr, true);
        list->search()->field()->setText("pat");
        ASSERT_EQ(list->model().rowCount(), 1) << c.name;
        list->tapRow(0);
        EXPECT_EQ(tapped.size(), c.opens ? 1u : 0u) << c.name;
        QWidget* top = topItem();
        // The null test comes first because in the opening case there may be no item on top at
        // all.
        EXPECT_EQ(top && dynamic_cast<Tallik::Widgets::NLWaitDialog*>(top), c.waits) << c.name;
        EXPECT_EQ(top && dynamic_cast<Tallik::Widgets::ContactPhoneSelector*>(top), c.chooser) << c.name;
        // With two numbers none has been picked yet, so no chat is started and there is no log
        // line to expect.
        if (!c.chooser) {
            const auto debug = fake().logTexts("debug");
            EXPECT_NE(std::find(debug.begin(), debug.end(), "Start chat for suggested number ******01"), debug.end())
                << c.name;
        }
        // Clears the dialog or selector of this pass, so that topItem in the next one cannot find
        // it and report a wrong result.
        Tallik::Widgets::OverlayLayer::closeDialog(ctx());
        turn();
    }
}

// A number written with signs and spaces is looked up by its digits, as every lookup is.
TEST_F(ChatsListRows, ASuggestedNumberIsLookedUpByItsDigits)
{
    startClient();
    FakeChat& peer = addChat({.type = 1, .peer = 88, .name = "Number owner"});
    int filter = 0;
    int abSource = 0;
    auto& contact = fake().make<TKDFake::Contact>();
    contact.info.name = contact.view("Pat Phone");
    TKD_FAKE_ON(tkd_zaz_cnl_createFilter, [&](void*, int32_t) -> void* { return &filter; });
    TKD_FAKE_ON(tkd_zaz_cnf_size, [](void*) { return 1u; });
    TKD_FAKE_ON(tkd_zaz_cnf_contact, [&](void*, uint32_t) -> void* { return contact.handle(); });
    TKD_FAKE_ON(tkd_zaz_cnt_abInfo, [&](void*) {
        tkd_zaz_ContactInfo info{};
        info.numbersCount = 1;
        info.source = TKDFake::Handle{&abSource};
        return info;
    });
    // Only the raw form is filled in; the e164 and display fields stay empty, so the digits have
    // to be taken from this text. Dropping the plus, spaces, brackets and hyphen leaves 155500001.
    const std::string raw = "+1 (555) 000-01";
    TKD_FAKE_ON(tkd_zaz_cni_number, [&](void*, uint32_t) {
        tkd_zaz_PhoneNumberInfo n{};
        n.raw = str(raw);
        return n;
    });
    std::vector<std::string> asked;
    TKD_FAKE_ON(tkd_zaz_cli_getNLCEntry, [&](void*, void* number) {
        const std::string* n = fake().text(number);
        // A number without readable text is recorded as an empty string, so a bad lookup shows up
        // as a failed comparison and not as a crash.
        asked.push_back(n ? *n : std::string());
        tkd_zaz_NLCEntry e{};
        e.result = 88;
        e.answered = 1;
        return e;
    });
    TKD_FAKE_ON(tkd_zaz_chl_startPrivateChat, [&](void*, uint64_t) -> void* { return &peer; });
    std::vector<std::shared_ptr<TKD::Zaz::ZazChat>> tapped;
    ChatsListWidget list(
        ctx(), persona(), [&](const std::shared_ptr<TKD::Zaz::ZazChat>& ch) { tapped.push_back(ch); }, nullptr, nullptr,
        true);
    list.search()->field()->setText("pat");
    ASSERT_EQ(list.model().rowCount(), 1);
    list.tapRow(0);
    ASSERT_FALSE(asked.empty());
    // Looks at the last lookup alone, because the row may already have asked for the number before
    // the tap.
    EXPECT_EQ(asked.back(), "155500001");
    EXPECT_EQ(tapped.size(), 1u);
}

// Counts the paints a widget gets.
class PaintCounter : public QObject {
public:
    int paints = 0;
    // A filter sees the event before the widget does. Returning false lets it through, so the row
    // still paints; true would swallow the event and change what is being measured.
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// A row standing alone (ChatsListWidget::buildItem) of a group-linked chat follows its group, as the
// list's rows do; another group leaves it alone.
TEST_F(ChatsListRows, AStandaloneGroupLinkedRowRedrawsOnItsGroupsChanges)
{
    startClient();
    FakeChat& linked = addChat({.type = 2, .group = 5, .name = "Team"});
    int list = 0;
    tkd_zaz_UsersListLink link{};
    // Copies the callbacks that the users list registers, so that the test can call them later as
    // the native side would.
    TKD_FAKE_ON(tkd_zaz_ul_setLink, [&link](void*, const tkd_zaz_UsersListLink* l) { link = *l; });
    TKD_FAKE_ON(tkd_zaz_ul_refId, [](void*) { return -1; }); // not linked yet
    // Held for the whole test though never read again: the callbacks need the users list they were
    // registered for.
    auto users = TKD::Zaz::ZazUsersList::fromImpl(ctx(), TKDFake::Handle{&list});
    ASSERT_TRUE(link.onGroupInfoChanged);
    std::unique_ptr<QWidget> row(
        ChatsListWidget::buildItem(ctx(), model(linked), [](const std::shared_ptr<TKD::Zaz::ZazChat>&) {}));
    row->resize(360, row->sizeHint().height());
    PaintCounter counter;
    row->installEventFilter(&counter);
    row->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(row.get()));
    // The first show may bring more than one paint. A few rounds of events let them pass before
    // the count is taken, otherwise a late one would look like an answer to group 6.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    const int before = counter.paints;
    ASSERT_GT(before, 0);
    // The chat is linked to group 5, so 6 is the foreign group. It goes first, while the count is
    // still untouched, and the row's own group follows.
    link.onGroupInfoChanged(link.refId, 6);
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.paints, before) << "another group";
    link.onGroupInfoChanged(link.refId, 5);
    QCoreApplication::processEvents();
    EXPECT_GT(counter.paints, before) << "its own group";
}

// The list's rows follow a changed user as a row standing alone does: a private or group-linked
// chat whose peer is that user; a plain group chat does not follow the users list.
TEST_F(ChatsListRows, PrivateAndGroupLinkedRowsRedrawWhenTheirPeerChanges)
{
    startClient();
    addChat({.peer = 7, .name = "Ann"});
    addChat({.type = 2, .peer = 9, .group = 5, .name = "Team"});
    // Has the same peer, 9, as "Team" but no linked group. It is there so that a change of user 9
    // has a row that could be redrawn by mistake.
    addChat({.type = 2, .peer = 9, .name = "Plain"});
    int list = 0;
    tkd_zaz_UsersListLink link{};
    TKD_FAKE_ON(tkd_zaz_ul_setLink, [&link](void*, const tkd_zaz_UsersListLink* l) { link = *l; });
    TKD_FAKE_ON(tkd_zaz_ul_refId, [](void*) { return -1; });
    auto users = TKD::Zaz::ZazUsersList::fromImpl(ctx(), TKDFake::Handle{&list});
    ASSERT_TRUE(link.onUserChanged);
    static int ann = 0, team = 0;
    // Tells the users apart by address: 7 for ann, 9 for team, and 3 for anyone else, which is the
    // peer of no chat here.
    TKD_FAKE_ON(tkd_zaz_user_uid, [](void* u) -> uint64_t { return u == &ann ? 7 : u == &team ? 9 : 3; });
    ChatsListModel m(ctx(), persona());
    std::vector<int> changed;
    // Notes the first row of each signal. One signal spanning several rows would show up as a
    // single entry, and two signals for one row as two, so the comparison also catches doubled
    // redraws.
    QObject::connect(&m, &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex& a, const QModelIndex&) { changed.push_back(a.row()); });
    const struct {
        int* user;
        std::vector<int> rows;
    } cases[] = {{&ann, {0}}, {&team, {1}}, {nullptr, {}}};
    int other = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows.size());
        changed.clear();
        // The case without a user sends the address of a local, which the fake reports as user 3.
        // No row may change then.
        link.onUserChanged(link.refId, reinterpret_cast<tkd_zaz_user*>(c.user ? c.user : &other));
        EXPECT_EQ(changed, c.rows);
    }
}

// Bob is row 1, and every expected redraw is that single row, so Ann's row must stay out of it.
// The record is cleared between the steps, because each of them has to cause its own redraw.
TEST_F(ChatsListRows, RowsRedrawOnUnreadOrNewestMessagesAndOnTheirChatsChanges)
{
    startClient();
    addChat({.name = "Ann"});
    FakeChat& bob = addChat({.name = "Bob"});
    ChatsListModel m(ctx(), persona());
    std::vector<int> changed;
    QObject::connect(&m, &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex& a, const QModelIndex&) { changed.push_back(a.row()); });
    FakeMessage& msg = message("new", 1700000000);
    auto chat = model(bob);
    // The message is not set as the chat's last one and carries no unread flag, so nothing on the
    // row would look different and no redraw is due.
    chat->onNewMessage(TKDFake::Handle{&msg}, TKD::Zaz::ZazChat::kFlagLive);
    EXPECT_TRUE(changed.empty()) << "a live message that is neither unread nor the newest";
    chat->onNewMessage(TKDFake::Handle{&msg}, TKD::Zaz::ZazChat::kFlagCountsUnread);
    EXPECT_EQ(changed, std::vector<int>{1});
    changed.clear();
    chat->onChanged();
    EXPECT_EQ(changed, std::vector<int>{1});
    changed.clear();
    // Selecting a chat changes its row too, for one because a draft is hidden there. Nothing was
    // selected before, so there is no second row to redraw.
    m.setSelectedChat(chat);
    EXPECT_EQ(changed, std::vector<int>{1});
}

TEST_F(ChatsListRows, RightClickMenuOpensOnlyWithMenusOn)
{
    startClient();
    addChat({.type = 2, .name = "G"});
    // The list without menus goes first: topItem looks at the shared overlay, and a menu opened
    // earlier would still be found there.
    ChatsListWidget plain(ctx(), persona(), nullptr, nullptr, nullptr, false);
    plain.showMenu(0, QPointF(10, 10));
    EXPECT_EQ(topItem(), nullptr);
    ChatsListWidget menus(ctx(), persona(), nullptr, nullptr, nullptr, true);
    menus.showMenu(0, QPointF(10, 10));
    ASSERT_NE(topItem(), nullptr);
    EXPECT_NE(dynamic_cast<Tallik::Widgets::ContextMenu*>(topItem()), nullptr);
}

} // namespace
} // namespace ChatListTest

namespace ChatListTest {
namespace {

class ChatsListMouse : public ChatListFixture {};

TEST_F(ChatsListMouse, LeftClickTapsTheRowAndRightClickOnlyOpensTheMenu)
{
    startClient();
    addChat({.name = "Ann"});
    FakeChat& bob = addChat({.name = "Bob"});
    std::vector<std::shared_ptr<TKD::Zaz::ZazChat>> tapped;
    Tallik::Chat::ChatsListWidget list(
        ctx(), persona(), [&](const std::shared_ptr<TKD::Zaz::ZazChat>& c) { tapped.push_back(c); }, nullptr, nullptr,
        true, m_root);
    list.resize(360, 400);
    list.show();
    QApplication::processEvents();
    QWidget* viewport = list.view()->viewport();
    // visualRect gives viewport coordinates, so the events below go to the viewport and not to the
    // list widget, whose origin may differ.
    const QPoint second = list.view()->visualRect(list.model().index(1)).center();
    // The right click comes before any left click, so an empty record proves that it did not tap
    // the row.
    QTest::mouseClick(viewport, Qt::RightButton, {}, second);
    EXPECT_TRUE(tapped.empty());
    QTest::mouseClick(viewport, Qt::LeftButton, {}, second);
    ASSERT_EQ(tapped.size(), 1u);
    EXPECT_EQ(tapped[0], model(bob));
    // Pressed on one row, released on another: no tap.
    QTest::mousePress(viewport, Qt::LeftButton, {}, list.view()->visualRect(list.model().index(0)).center());
    // The count stays at 1 from the earlier click. Bob's row got the release but not the press, so
    // neither row may count as tapped.
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, second);
    EXPECT_EQ(tapped.size(), 1u);
}

} // namespace
} // namespace ChatListTest

namespace ChatListTest {
namespace {

class ChatListItemAlone : public ChatListFixture {};

TEST_F(ChatListItemAlone, AStandingRowHasItsOwnStateAndTapsItsChat)
{
    startClient();
    // The last message is there so that the draft has something to win over; without it the draft
    // would show in any case.
    FakeChat& f = addChat({.type = 1, .peer = 4, .name = "Solo", .last = &message("hi", 1700000000)});
    auto chat = model(f);
    auto draft = std::make_shared<TKD::Zaz::ZazMsgEditorState>();
    draft->text = "later";
    chat->setEditorState(draft);
    // Selected in the chat tab, yet a standing row knows nothing of it: its draft shows.
    TKD::Zaz::ZazState::of(ctx()).selectChat(chat);
    std::vector<std::shared_ptr<TKD::Zaz::ZazChat>> tapped;
    // The row has m_root as parent and a unique_ptr as owner. That works because the pointer
    // deletes the row at the end of the test, and a deleted child removes itself from its parent.
    std::unique_ptr<QWidget> row(ChatsListWidget::buildItem(
        ctx(), chat, [&](const std::shared_ptr<TKD::Zaz::ZazChat>& c) { tapped.push_back(c); }, m_root));
    row->resize(360, ChatListItem::height());
    row->show();
    QApplication::processEvents();
    // An empty state stands for a row outside any list: it has no selected chat, so the draft is
    // not hidden as it would be in the chat tab.
    EXPECT_EQ(ChatListItem::lookOf(ctx(), *chat, {}).line, ChatListItem::Line::draft);
    QTest::mouseClick(row.get(), Qt::LeftButton, {}, QPoint(100, 20));
    ASSERT_EQ(tapped.size(), 1u);
    EXPECT_EQ(tapped[0], chat);
    grab(*row, "chatlist_row_alone");
}

// A standing row's typing dots and wait indicator move on every 330 ms, as the list's rows do.
TEST_F(ChatListItemAlone, AStandingRowsTypingDotsAndWaitIndicatorMove)
{
    startClient();
    FakeMessage& pending = messages.emplace_back(FakeMessage{uint64_t(0xFFFFFFFFu) << 32, "sending"});
    const struct {
        const char* name;
        FakeChat spec;
    } cases[] = {
        {"typing", {.type = 1, .peer = 4, .typing = 1, .name = "Solo", .typingFirst = "Bob",
                    .last = &message("hi", 1700000000)}},
        {"waiting", {.type = 2, .name = "Team", .last = &pending}},
    };
    for (const auto& c : cases) {
        auto chat = model(addChat(c.spec));
        std::unique_ptr<QWidget> row(ChatsListWidget::buildItem(ctx(), chat, nullptr, m_root));
        row->resize(360, ChatListItem::height());
        row->show();
        QApplication::processEvents();
        const QImage before = row->grab().toImage();
        clock().advance(Tallik::Chat::ChatRowTicker::kStepMs);
        QApplication::processEvents();
        const QImage after = row->grab().toImage();
        EXPECT_NE(before, after) << c.name;
        if (c.spec.typing) grab(*row, "chatlist_row_alone_typing");
        // A second step has to change the picture again. One change alone could come from a late
        // first paint; two in a row show that the animation keeps running.
        clock().advance(Tallik::Chat::ChatRowTicker::kStepMs);
        QApplication::processEvents();
        EXPECT_NE(row->grab().toImage(), after) << c.name;
    }
}

} // namespace
} // namespace ChatListTest

namespace ChatListTest {
namespace {

class ChatsListVerified : public ChatListFixture {};

// The mark depends on the contact of the peer and on the kind of chat. Peer 31 is verified and 32
// is not, and the third chat has peer 31 too but is a text-message chat, so it must go without the
// mark.
TEST_F(ChatsListVerified, AVerifiedPeersMarkShowsItsTooltipUnderThePointer)
{
    startClient();
    auto& verified = fake().make<TKDFake::Contact>();
    verified.info.userId = 31;
    verified.info.flags = TKD::Zaz::ZazContact::kVerified;
    TKD_FAKE_ON(tkd_zaz_cnl_needForUser,
                [&](void*, uint64_t uid) -> void* { return uid == 31 ? verified.handle() : TKDFake::Handle{}; });
    FakeChat& peer = addChat({.type = 1, .peer = 31, .name = "Vera Verified"});
    addChat({.type = 1, .peer = 32, .name = "Plain Peer"});
    addChat({.type = 1, .peer = 31, .sms = 1, .name = "+15550031"});
    ChatsListWidget list(ctx(), persona(), nullptr, nullptr, nullptr, true, m_root);
    list.resize(360, 400);
    list.show();
    QApplication::processEvents();
    const auto& state = list.model().listState();
    EXPECT_TRUE(ChatListItem::lookOf(ctx(), *model(peer), state).verified);
    EXPECT_FALSE(ChatListItem::lookOf(ctx(), *model(chats[1]), state).verified);
    EXPECT_FALSE(ChatListItem::lookOf(ctx(), *model(chats[2]), state).verified) << "text-message chats never";

    const QRectF row = list.view()->visualRect(list.model().index(0));
    // Takes the place of the mark from the same layout function and look as the row, so the hover
    // point follows if the layout changes.
    const QRectF mark = ChatListItem::layoutOf(row, ChatListItem::lookOf(ctx(), *model(peer), state)).verified;
    ASSERT_FALSE(mark.isEmpty());
    list.hoverAt(mark.center().toPoint());
    // An id of at least 1 means that the list has opened a tooltip; the next line makes sure that
    // it is the one now on show.
    ASSERT_GE(list.verifiedTipId(), 1);
    EXPECT_EQ(Tallik::Widgets::OverlayLayer::tooltip(ctx())->id(), list.verifiedTipId());
    QApplication::processEvents();
    // Takes the picture of the root, since the tooltip lies on the overlay and not inside the
    // list.
    grab(*m_root, "chatlist_verified_mark");
    list.hoverAt(QPoint(int(row.center().x()), int(row.bottom()) + 20)); // the next row's text
    // No position stands for the pointer having left the list. The step onto the next row comes
    // first, so that both ways of leaving the mark are gone through.
    list.hoverAt(std::nullopt);
    // The tooltip does not close at once but after its closing time, so the clock is moved on by
    // that much and the pending work is run before the overlay is checked.
    clock().advance(Tallik::Widgets::TooltipOverlayItem::kCloseMs);
    turn();
    EXPECT_EQ(Tallik::Widgets::OverlayLayer::tooltip(ctx()), nullptr);
}

} // namespace
} // namespace ChatListTest
