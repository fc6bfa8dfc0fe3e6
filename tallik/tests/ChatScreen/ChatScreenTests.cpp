// The chat tab and the chat screen: the page stack follows the selection, the no-chat page, the
// header's texts by kind of chat, the price and typing lines, the options menu, the call controls
// and the chat listener moving with the selected chat. Grabs go to <build>/grabs/chat_screen/.
#include "ChatScreenFixture.h"
#include "TKD/Zaz/ZazChat.h"
#include "TKD/Zaz/ZazChatHooks.h"
#include "Tallik/Chat/ChatFrame.h"
#include "Tallik/Chat/ChatHeader.h"
#include "Tallik/Chat/ChatMainWidget.h"
#include "Tallik/Chat/ChatScreenHooks.h"
#include "Tallik/Chat/ChatViewController.h"
#include "Tallik/Chat/ChatWidget.h"
#include "TKD/Zaz/ZazContact.h"
#include "Tallik/Chat/GroupChatInfoPage.h"
#include "Tallik/Contacts/ContactInfoPage.h"
#include "Tallik/Groups/GroupViewPage.h"
#include "Tallik/Utils/BlockList.h"
#include "Tallik/Widgets/Text/FadeText.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/LinesLabel.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Text/WritingText.h"
#include "Tallik/Widgets/Dialogs/TallikConfirmDialog.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace Tallik::Chat;
using Tallik::Widgets::CMItem;

// Tests use the chat screen in two ways. showTab builds the whole tab under the root, where find
// and screen look widgets up by object name. A ChatWidget made from the context alone has no
// parent, so those helpers don't see it and the test searches the widget itself.
class ChatScreen : public ChatScreenFixture {
protected:
    // The chat tab in the root, laid out at the root's size.
    ChatMainWidget* showTab()
    {
        // The root owns the tab, so it goes with the root at tear-down unless a test deletes it
        // earlier.
        auto* tab = new ChatMainWidget(ctx(), root());
        tab->setGeometry(root()->rect());
        tab->show();
        QCoreApplication::processEvents();
        return tab;
    }
    ChatWidget* screen() { return dynamic_cast<ChatWidget*>(find("chatWidget")); }
    QString text(const QString& name)
    {
        QWidget* w = find(name);
        if (auto* label = dynamic_cast<QLabel*>(w)) return label->text();
        return w ? w->property("text").toString() : QString("<none>");
    }
    // The texts of a row of labels.
    static QString joined(QWidget* row)
    {
        QString out;
        if (!row) return "<none>";
        for (QLabel* l : row->findChildren<QLabel*>()) out += l->text();
        return out;
    }
    // Passing a blocked contact gives the menu of a blocked peer without loading the block list.
    std::vector<QString> optionTexts(ChatWidget& w, const std::optional<ChatWidget::Contact>& blocked = std::nullopt)
    {
        std::vector<QString> out;
        for (const CMItem& i : w.chatOptions(blocked)) out.push_back(i.text);
        return out;
    }
    // Runs the first entry with exactly this text. The list made for the loop lives until the
    // action returns, and an entry that isn't there fails the test instead of passing silently.
    void choose(ChatWidget& w, const QString& item, const std::optional<ChatWidget::Contact>& blocked = std::nullopt)
    {
        for (const CMItem& i : w.chatOptions(blocked))
            if (i.text == item) return i.action();
        ADD_FAILURE() << "no item " << item.toStdString();
    }
    // A page with a known object name, so a test can tell whether something still lies above the
    // home page.
    struct PushedPage : Tallik::Utils::ViewPage {
        QWidget* createWidget(Tallik::Utils::ViewController&, QWidget* parent) override
        {
            auto* w = new QLabel("Pushed", parent);
            w->setObjectName("pushed");
            return w;
        }
    };
};

TEST_F(ChatScreen, WithoutASelectedChatTheNoChatPageShows)
{
    showTab();
    ASSERT_NE(screen(), nullptr);
    // The screen widget exists even with nothing selected: a null chat is one of its states.
    EXPECT_EQ(screen()->shownChat(), nullptr);
    QWidget* page = find("chatNotSelected");
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isVisible());
    QStringList texts;
    for (QLabel* l : page->findChildren<QLabel*>()) texts << l->text();
    EXPECT_TRUE(texts.contains("Chat not selected")) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains("Select a chat and start conversation"));
    grab(*root(), "chat_screen_no_chat");
}

// The home page is drawn like every page of the stack: under the tab's tiny title bar (36 above,
// no title, nothing to go back to), with or without a selected chat.
TEST_F(ChatScreen, TheChatScreenSitsUnderTheTabsTinyTitleBar)
{
    // The pass without a chat has to come first, because the selection made in the second one
    // stays in the context's state.
    for (const bool selected : {false, true}) {
        SCOPED_TRACE(selected ? "a chat" : "no chat");
        if (selected) select(makeChat({.type = 2, .peer = 0, .members = 3, .name = "Design team"}));
        ChatMainWidget* tab = showTab();
        auto* bar = tab->rightPane()->findChild<QWidget*>("titleBar");
        ASSERT_NE(bar, nullptr) << "the chat screen has the tab's title bar over it";
        ASSERT_NE(bar->layout(), nullptr);
        const QMargins m = bar->layout()->contentsMargins();
        EXPECT_EQ(m.top(), 36);
        EXPECT_EQ(m.bottom(), 0);
        EXPECT_EQ(m.left(), 16);
        EXPECT_EQ(bar->findChild<QLabel*>("pageTitle"), nullptr) << "the tiny kind shows no title";
        EXPECT_EQ(bar->height(), 36) << "no buttons and no title: the bar is its top margin";
        ASSERT_NE(screen(), nullptr);
        // Both positions are mapped to the right pane, as the bar and the screen may have
        // different parents and their own coordinates could not be compared.
        const QPoint top = screen()->mapTo(tab->rightPane(), QPoint(0, 0));
        EXPECT_GE(top.y(), bar->mapTo(tab->rightPane(), QPoint(0, bar->height())).y()) << "the screen is under the bar";
        grab(*root(), selected ? "chat_screen_title_bar_chat" : "chat_screen_title_bar_no_chat");
        // Without this the next pass would have two tabs under the root, and a look-up by name
        // could return the old screen.
        delete tab;
    }
}

TEST_F(ChatScreen, SelectingAChatPopsTheStackBackToTheChatScreen)
{
    showTab();
    ChatViewController& pages = ChatViewController::instance(ctx());
    pages.pushPage(std::make_shared<PushedPage>());
    QCoreApplication::processEvents();
    EXPECT_NE(find("pushed"), nullptr);
    // The home page counts too, so one pushed page makes two.
    EXPECT_EQ(pages.pages().size(), 2u);
    auto chat = makeChat({});
    select(chat);
    // A popped page's widget can still be found by name until its deferred deletion has run.
    turn();
    EXPECT_EQ(pages.pages().size(), 1u);
    EXPECT_EQ(find("pushed"), nullptr);
    ASSERT_NE(screen(), nullptr);
    EXPECT_EQ(screen()->shownChat(), chat);
    // The same has to hold when the selection is cleared: the pushed page goes, and the screen
    // below shows its no-chat page.
    ChatViewController::instance(ctx()).pushPage(std::make_shared<PushedPage>());
    ChatViewController::selectChat(ctx(), nullptr);
    turn();
    EXPECT_EQ(pages.pages().size(), 1u);
    EXPECT_NE(find("chatNotSelected"), nullptr);
}

TEST_F(ChatScreen, TheChatListenerMovesToTheNewChatAndTheSearchPanelTurnsOff)
{
    auto a = makeChat({});
    auto b = makeChat({.type = 2, .name = "Team"});
    select(a);
    ChatWidget w(ctx());
    w._turnSearchPanel(true);
    EXPECT_TRUE(w.searchPanelOn());
    EXPECT_NE(w.header()->closeButton(), nullptr);
    w.resize(900, 640);
    UiSupport::UiFixture::onWhite(w);
    grab(w, "chat_screen_search_header");
    select(b);
    EXPECT_EQ(w.shownChat(), b);
    EXPECT_FALSE(w.searchPanelOn());
    // The header stays and shows what a rebuild read: b's new member count only after b's change.
    const auto subtitle = [&w] {
        // The label is looked up at each call, because a rebuild may replace it and a kept pointer
        // could dangle.
        auto* sub = w.header()->findChild<QLabel*>("chatHeader.subtitle");
        return sub ? sub->text() : QString();
    };
    const QString before = subtitle();
    // The new count is set without a signal. If the widget still listened to a, the next line
    // would make it rebuild and read 7, so an unchanged subtitle proves that the listener has
    // moved. Only b's own change may bring "7 participants".
    facts(b->handle()).members = 7;
    a->onChanged();
    EXPECT_EQ(subtitle(), before) << "the old chat's change rebuilds nothing";
    b->onChanged();
    EXPECT_EQ(subtitle(), "7 participants");
}

// The contact is stored under the peer id from the facts, so the group cases put theirs under 0.
struct HeaderCase {
    const char* name;
    ChatFacts facts;
    PeerContact contact;
    const char* subtitle; // "" for none
    bool verified;
};

TEST_F(ChatScreen, TheHeaderNamesThePeerOrTheParticipants)
{
    // The rows fix which text wins. A running call replaces the participant count only for a
    // member: in "group_left_call" the call is on, but the count stays. An SMS chat shows the
    // peer's number, except when the title is already that number, so the same text never stands
    // twice.
    const HeaderCase cases[] = {
        {"private", {.type = 1, .peer = 2, .name = "Ann Smith"}, {.userId = 2, .flags = 2, .callNumber = ""}, "", true},
        {"group", {.type = 2, .peer = 0, .members = 5, .name = "Team"}, {}, "5 participants", false},
        {"group_call",
         {.type = 2, .peer = 0, .members = 5, .hasCall = 1, .name = "Team"},
         {},
         "Meeting is ongoing...",
         false},
        {"group_left_call",
         {.type = 2, .peer = 0, .members = 5, .member = 0, .hasCall = 1, .name = "Team"},
         {},
         "5 participants",
         false},
        {"sms",
         {.type = 1, .sms = 1, .peer = (1ull << 56) + 15550100, .name = "Ann Smith"},
         {.userId = (1ull << 56) + 15550100, .display = "+1 555 0100", .callNumber = ""},
         "+1 555 0100",
         false},
        {"sms_same_as_title",
         {.type = 1, .sms = 1, .peer = (1ull << 56) + 15550100, .name = "+1 555 0100"},
         {.userId = (1ull << 56) + 15550100, .display = "+1 555 0100", .callNumber = ""},
         "",
         false},
    };
    for (const HeaderCase& c : cases) {
        // Starts each case with its own contact only. The handles made earlier are kept, so a peer
        // id that comes back has the same handle with new contents.
        contacts.clear();
        contacts[c.facts.peer] = c.contact;
        auto chat = makeChat(c.facts);
        select(chat);
        ChatWidget w(ctx());
        w.resize(900, 640);
        auto* title = dynamic_cast<Tallik::Widgets::FadeText*>(w.header()->findChild<QWidget*>("chatHeader.title"));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->text(), QString::fromStdString(c.facts.name)) << c.name;
        auto* sub = w.header()->findChild<QLabel*>("chatHeader.subtitle");
        // An absent label reads as a null string, which compares equal to "", so one expected
        // value covers both no label and an empty one.
        EXPECT_EQ(sub ? sub->text() : QString(), c.subtitle) << c.name;
        EXPECT_EQ(w.header()->findChild<QWidget*>("chatHeader.verified") != nullptr, c.verified) << c.name;
        UiSupport::UiFixture::onWhite(w);
        grab(w, QString("chat_screen_header_") + c.name);
        // Clears the selection while this widget is still alive, so each case starts from no chat.
        select(nullptr);
    }
}

TEST_F(ChatScreen, TheCallControlsFollowTheCallAndMembership)
{
    struct Case {
        const char* name;
        ChatFacts facts;
        bool phone, join, options;
    };
    // Phone and "Join" never appear together: a running call swaps the first for the second, and
    // having joined removes both. Someone who left gets no controls at all, even during a call.
    // Chat type 3 without admin rights loses the phone but keeps the menu.
    const Case cases[] = {
        {"private", {.type = 1}, true, false, true},
        {"group_no_call", {.type = 2, .peer = 0}, true, false, true},
        {"group_call_not_joined", {.type = 2, .peer = 0, .hasCall = 1}, false, true, true},
        {"group_call_joined", {.type = 2, .peer = 0, .hasCall = 1, .joined = 1}, false, false, true},
        {"left", {.type = 2, .peer = 0, .member = 0, .hasCall = 1}, false, false, false},
        {"type3_not_admin", {.type = 3, .peer = 0, .admin = 0}, false, false, true},
    };
    for (const Case& c : cases) {
        select(makeChat(c.facts));
        ChatWidget w(ctx());
        // The header returns null for a control that is not there, so presence is tested by
        // pointer.
        EXPECT_EQ(w.header()->callButton() != nullptr, c.phone) << c.name;
        EXPECT_EQ(w.header()->joinButton() != nullptr, c.join) << c.name;
        EXPECT_EQ(w.header()->menuAnchor() != nullptr, c.options) << c.name;
    }
}

TEST_F(ChatScreen, AChatChangeUpdatesTheHeaderInPlace)
{
    // Each step: the chat's facts, then the controls present and the subtitle.
    struct Step {
        const char* name;
        int32_t member, hasCall, joined;
        bool phone, join, options;
        const char* subtitle;
    };
    // The order matters, as each row is applied to the same header and starts from what the row
    // before left behind. "left" removes the menu so that "back" has to create it again, and
    // "joined" drops the button while the meeting text stays.
    const Step steps[] = {
        {"no_call", 1, 0, 0, true, false, true, "5 participants"},
        {"call_starts", 1, 1, 0, false, true, true, "Meeting is ongoing..."},
        {"joined", 1, 1, 1, false, false, true, "Meeting is ongoing..."},
        {"left", 0, 1, 0, false, false, false, "5 participants"},
        {"back", 1, 0, 0, true, false, true, "5 participants"},
    };
    const auto chat = makeChat({.type = 2, .peer = 0, .members = 5, .name = "Team", .number = "chat:team"});
    select(chat);
    ChatWidget w(ctx());
    w.resize(900, 640);
    w.show();
    // A guarded pointer turns null if the header is deleted. A raw one could compare equal to a
    // new header that happened to get the same address.
    const QPointer<ChatHeader> header = w.header();
    QPointer<QWidget> options = header->menuAnchor();
    for (const Step& s : steps) {
        ChatFacts& f = facts(chat->handle());
        f.member = s.member;
        f.hasCall = s.hasCall;
        f.joined = s.joined;
        w.onChatChanged(*chat);
        // Lets replaced controls really go, so the count of menu anchors below does not include
        // old ones.
        turn();
        ASSERT_EQ(w.header(), header.data()) << s.name << ": the same header";
        EXPECT_EQ(header->callButton() != nullptr, s.phone) << s.name;
        EXPECT_EQ(header->joinButton() != nullptr, s.join) << s.name;
        EXPECT_EQ(header->menuAnchor() != nullptr, s.options) << s.name;
        // The count also catches a second anchor added beside the first, which a null check would
        // not notice.
        EXPECT_EQ(header->findChildren<QWidget*>("chatHeader.options").size(), s.options ? 1u : 0u) << s.name;
        auto* sub = header->findChild<QLabel*>("chatHeader.subtitle");
        EXPECT_EQ(sub ? sub->text() : QString(), QString(s.subtitle)) << s.name;
        // The anchor must be the same one for as long as it stays present. After "left" it is
        // deleted and the guarded pointer is null, so "back" skips the comparison and takes the
        // new anchor as its reference.
        if (s.options && options)
            EXPECT_EQ(header->menuAnchor(), options.data()) << s.name << ": the menu's anchor stays";
        if (s.options) options = header->menuAnchor();
        if (s.join) EXPECT_TRUE(header->joinButton()->isVisible()) << s.name;
    }
    UiSupport::UiFixture::onWhite(w);
    grab(w, "chat_screen_header_updated_in_place");

    // A press on "Join" outlives a change that arrives before the release.
    ChatFacts& f = facts(chat->handle());
    // The last step ended with no call, a member and nobody joined, so switching the call on is
    // enough to bring the button back.
    f.hasCall = 1;
    w.onChatChanged(*chat);
    turn();
    QPointer<QWidget> join = header->joinButton();
    ASSERT_TRUE(join);
    // Qt reports a click only when the release reaches the button that took the press. Were the
    // button rebuilt by the change in between, the click would be lost and no call would start.
    QTest::mousePress(join, Qt::LeftButton);
    // A new member count gives the header something to update, so the change between press and
    // release is a real one.
    f.members = 6;
    w.onChatChanged(*chat);
    turn();
    ASSERT_TRUE(join) << "the pressed button is still there";
    QTest::mouseRelease(join, Qt::LeftButton);
    EXPECT_TRUE(logged("debug", "Call start: connect to chat call [chat:team]"));
}

// A meeting that starts while the person holds the header's subtitle recolours the line in place:
// the release opens the chat's profile.
TEST_F(ChatScreen, TheSubtitleKeepsAPressWhileAMeetingStarts)
{
    const auto chat = makeChat({.type = 2, .peer = 0, .members = 5, .name = "Team", .number = "chat:team"});
    select(chat);
    ChatWidget w(ctx());
    w.resize(900, 640);
    w.show();
    const QPointer<QLabel> sub = w.header()->findChild<QLabel*>("chatHeader.subtitle");
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->palette().color(QPalette::WindowText), QColor::fromRgba(Tallik::Widgets::KitColors::grey));
    // A point close to the left edge stays on the line when the text and its width change.
    QTest::mousePress(sub, Qt::LeftButton, {}, QPoint(4, sub->height() / 2));
    facts(chat->handle()).hasCall = 1;
    w.onChatChanged(*chat);
    turn();
    ASSERT_TRUE(sub) << "the line the press went to";
    EXPECT_EQ(w.header()->findChild<QLabel*>("chatHeader.subtitle"), sub.data());
    EXPECT_EQ(sub->text(), "Meeting is ongoing...");
    // The colour must follow the state on the same label: grey for the participant count, green
    // for a running meeting.
    EXPECT_EQ(sub->palette().color(QPalette::WindowText), QColor::fromRgba(Tallik::Widgets::KitColors::green));
    UiSupport::UiFixture::onWhite(w);
    grab(w, "chat_screen_header_meeting_under_press");
    QTest::mouseRelease(sub, Qt::LeftButton, {}, QPoint(4, sub->height() / 2));
    auto& pages = ChatViewController::instance(ctx());
    // No tab is built here, yet the page stack belongs to the context and already holds its home
    // page, so the profile is the second one.
    ASSERT_EQ(pages.pages().size(), 2u) << "the press opened the profile";
    EXPECT_NE(dynamic_cast<GroupChatInfoPage*>(pages.currentPage().get()), nullptr);
    pages.popToHome();
}

// Each widget lives in its own block and is gone before the next chat is selected, so only one of
// them reacts at a time. The log line gives the peer id, the number to call, the shown number and
// the name, which tells the kinds of call apart.
TEST_F(ChatScreen, CallButtonsStartTheRightCall)
{
    contacts[2] = {.userId = 2, .name = "Ann Smith", .display = "+1 555 0100", .callNumber = "+15550100"};
    select(makeChat({.type = 1, .peer = 2}));
    {
        ChatWidget w(ctx());
        QTest::mouseClick(w.header()->callButton(), Qt::LeftButton);
        EXPECT_TRUE(logged("debug", "Call start to 2 [+15550100] [+1 555 0100] name [Ann Smith]"));
    }
    // The display number keeps its default "+1 555 0100" here, and the call still fails: only
    // callNumber makes a private peer callable.
    contacts[3] = {.userId = 3, .name = "No Number", .callNumber = ""};
    select(makeChat({.type = 1, .peer = 3}));
    {
        ChatWidget w(ctx());
        // Called directly, because the phone icon is disabled for such a peer and a click would
        // not get this far.
        w._startCall();
        EXPECT_TRUE(logged("error", "Fail start call for not number peer user 3"));
    }
    select(makeChat({.type = 2, .peer = 0, .hasCall = 1, .name = "Team", .number = "chat:team"}));
    {
        ChatWidget w(ctx());
        QTest::mouseClick(w.header()->joinButton(), Qt::LeftButton);
        EXPECT_TRUE(logged("debug", "Call start: connect to chat call [chat:team]"));
    }
    // Without a running call a group starts its own: the peer is 0, the chat's called number takes
    // the place of a phone number, and the shown number is empty.
    select(makeChat({.type = 2, .peer = 0, .name = "Team", .number = "chat:team2"}));
    {
        ChatWidget w(ctx());
        w._startCall();
        EXPECT_TRUE(logged("debug", "Call start to 0 [chat:team2] [] name [Team]"));
    }
    // The id of an SMS peer carries the number itself: bit 56 is set and the rest is 15550100.
    // Although the contact has no callNumber and a different display text, both numbers in the log
    // are 15550100, the digits from the id.
    const auto sms = (1ull << 56) + 15550100;
    contacts[sms] = {.userId = sms, .name = "Ann", .callNumber = ""};
    select(makeChat({.type = 1, .sms = 1, .peer = sms}));
    {
        ChatWidget w(ctx());
        w._startCall();
        EXPECT_TRUE(logged("debug", "Call start to " + std::to_string(sms) + " [15550100] [15550100] name [Ann]"));
    }
}

TEST_F(ChatScreen, APeerWithoutANumberGetsAGreyedPhoneThatSaysWhy)
{
    contacts[3] = {.userId = 3, .name = "No Number", .callNumber = ""};
    select(makeChat({.type = 1, .peer = 3, .name = "No Number"}));
    ChatWidget w(ctx());
    w.resize(600, 400);
    QWidget* phone = w.header()->callButton();
    ASSERT_NE(phone, nullptr) << "the icon stays in its place";
    EXPECT_FALSE(phone->isEnabled());
    EXPECT_FALSE(phone->toolTip().isEmpty());
    // Had the click got through, _startCall would have logged this error, so its absence shows
    // that the icon took no click.
    QTest::mouseClick(phone, Qt::LeftButton);
    EXPECT_FALSE(logged("error", "Fail start call for not number peer user 3")) << "a disabled icon starts nothing";
    grab(w, "chat_screen_phone_without_number");

    // The counter case: the icon is present for both peers, so only its enabled state tells them
    // apart.
    contacts[2] = {.userId = 2, .name = "Ann Smith", .display = "+1 555 0100", .callNumber = "+15550100"};
    select(makeChat({.type = 1, .peer = 2}));
    ChatWidget callable(ctx());
    ASSERT_NE(callable.header()->callButton(), nullptr);
    EXPECT_TRUE(callable.header()->callButton()->isEnabled());
}

TEST_F(ChatScreen, OptionsMenuEntriesByKindOfChat)
{
    using V = std::vector<QString>;
    struct Case {
        const char* name;
        ChatFacts facts;
        V items;
    };
    // The lists are compared whole, so the order of the entries counts as well. Muting changes one
    // entry's text, an SMS peer is blocked as a number, and a chat with a group id keeps only
    // "Search" and "Mute".
    const Case cases[] = {
        {"private", {.type = 1}, V{"Search", "Add member", "Mute", "Block user"}},
        {"private_muted", {.type = 1, .muted = 1}, V{"Search", "Add member", "Unmute", "Block user"}},
        {"sms", {.type = 1, .sms = 1, .peer = (1ull << 56) + 5}, V{"Search", "Add member", "Mute", "Block number"}},
        {"group", {.type = 2, .peer = 0}, V{"Search", "Edit chat profile", "Manage", "Add member", "Mute", "Leave"}},
        {"group_linked", {.type = 2, .peer = 0, .group = 7}, V{"Search", "Mute"}},
    };
    for (const Case& c : cases) {
        select(makeChat(c.facts));
        ChatWidget w(ctx());
        EXPECT_EQ(optionTexts(w), c.items) << c.name;
    }
    select(makeChat({.type = 1}));
    ChatWidget w(ctx());
    // The contact passed in is what turns "Block user" into "Unblock user"; the block list has no
    // entry for this peer.
    ChatWidget::Contact blocked;
    blocked.id = "c1";
    EXPECT_EQ(optionTexts(w, blocked), (V{"Search", "Add member", "Mute", "Unblock user"}));
    w.resize(900, 640);
    w.show();
    // The menu opens in the context's overlay layer and not inside the widget, so that is where
    // the test looks for it.
    QTest::mouseClick(w.header()->menuAnchor(), Qt::LeftButton);
    EXPECT_TRUE(Tallik::Widgets::OverlayLayer::hasItem(ctx()));
}

TEST_F(ChatScreen, MenuActionsMuteSearchLeaveAndBlockWithoutAsking)
{
    auto group = makeChat({.type = 2, .peer = 0});
    select(group);
    ChatWidget w(ctx());
    choose(w, "Mute");
    ASSERT_NE(fake().last("tkd_zaz_chat_mute"), nullptr);
    // Recorded arguments are kept as text. The second one is the new state, "1" for muted.
    EXPECT_EQ(fake().last("tkd_zaz_chat_mute")->args.at(1), "1");
    choose(w, "Search");
    EXPECT_TRUE(w.searchPanelOn());
    choose(w, "Leave");
    // Leaving goes through a dialog that stays pending in the context until it is answered. The
    // core call is counted after the answer, and must have been made once.
    ASSERT_TRUE(Tallik::Widgets::TallikConfirmDialog::pending(ctx()));
    EXPECT_EQ(Tallik::Widgets::TallikConfirmDialog::pending(ctx())->title, "Leave chat");
    Tallik::Widgets::TallikConfirmDialog::answer(ctx(), true);
    EXPECT_EQ(fake().count("tkd_zaz_chat_leave"), 1u);

    contacts[2] = {.userId = 2, .callNumber = ""};
    select(makeChat({.type = 1, .peer = 2}));
    ChatWidget p(ctx());
    // Blocking differs from leaving and unblocking in that it acts at once, so no dialog may be
    // pending afterwards.
    choose(p, "Block user");
    EXPECT_FALSE(Tallik::Widgets::TallikConfirmDialog::pending(ctx())) << "blocking never asks";
}

TEST_F(ChatScreen, TheAddMemberPageOfAPrivateChatIsTheNewChatPageWithItsBase)
{
    std::shared_ptr<TKD::Zaz::ZazChat> base;
    // Replaces the page factory to catch the chat it is given. The hook lives in the context but
    // refers to the local base, so it must not run after this test's body has ended.
    ChatScreenHooks::of(ctx()).newChatPage = [&base](const ChatScreenHooks::ChatPtr& chat) {
        base = chat;
        struct Page : Tallik::Utils::ViewPage {
            QWidget* createWidget(Tallik::Utils::ViewController&, QWidget* parent) override
            {
                return new QWidget(parent);
            }
        };
        return std::make_shared<Page>();
    };
    auto chat = makeChat({.type = 1});
    select(chat);
    ChatWidget w(ctx());
    choose(w, "Add member");
    EXPECT_EQ(base, chat);
    EXPECT_EQ(ChatViewController::instance(ctx()).pages().size(), 2u);
}

// Which page opens depends on two facts: type 1 leads to the peer's contact, and type 2 leads to
// the group page if the chat has a group id, otherwise to the chat's own info. The three casts are
// all checked, so the page must be of the expected type and of neither other.
TEST_F(ChatScreen, TheProfileOfAChatIsTheContactTheGroupChatInfoOrTheGroupPage)
{
    enum class Page { contact, groupChat, group };
    struct Case {
        const char* name;
        ChatFacts facts;
        Page page;
    };
    const Case cases[] = {
        {"private", {.type = 1, .peer = 2}, Page::contact},
        {"group", {.type = 2, .peer = 0}, Page::groupChat},
        {"group_linked", {.type = 2, .peer = 0, .group = 7}, Page::group},
    };
    auto& pages = ChatViewController::instance(ctx());
    for (const Case& c : cases) {
        auto chat = makeChat(c.facts);
        select(chat);
        ChatWidget w(ctx());
        w._openChatProfile();
        ASSERT_EQ(pages.pages().size(), 2u) << c.name;
        // A plain pointer into the stack, valid only until the page is popped at the end of the
        // pass.
        Tallik::Utils::ViewPage* top = pages.currentPage().get();
        auto* contact = dynamic_cast<Tallik::Contacts::ContactInfoPage*>(top);
        auto* groupChat = dynamic_cast<GroupChatInfoPage*>(top);
        auto* group = dynamic_cast<Tallik::Groups::GroupViewPage*>(top);
        EXPECT_EQ(contact != nullptr, c.page == Page::contact) << c.name;
        EXPECT_EQ(groupChat != nullptr, c.page == Page::groupChat) << c.name;
        EXPECT_EQ(group != nullptr, c.page == Page::group) << c.name;
        // No contact is scripted in this test, so user 2 is the plain one that the fixture makes
        // on request.
        if (contact) EXPECT_EQ(contact->contact()->userId(), 2u) << "the peer's card";
        if (groupChat) EXPECT_EQ(groupChat->chat, chat) << "the chat's own info";
        if (group) EXPECT_TRUE(group->group()) << "the users list's record of the chat's group";
        // Back to the home page, so that the next case counts two pages again.
        pages.popToHome();
    }
}

TEST_F(ChatScreen, ABlockedPeerShowsBlockedAndTheMenuAsksBeforeUnblocking)
{
    // The block list is loaded over HTTP, so the request needs a base address. The test then plays
    // the server and answers the last request sent.
    TKD_FAKE_ON(tkd_apiURL, [this]() { return view("https://api.test"); });
    contacts[42] = {.userId = 42, .name = "Ann Smith", .callNumber = ""};
    select(makeChat({.type = 1, .peer = 42}));
    ChatWidget w(ctx());
    EXPECT_EQ(w.header()->blockedButton(), nullptr);
    Tallik::Utils::BlockList::of(ctx()).loadBlockedContacts();
    ASSERT_FALSE(http().sent.empty());
    // The peer is matched by the subscription's id, "42" as text in the reply and 42 as the user
    // id. The "c1" beside it is the id of the block record.
    http().sent.back()->answer(
        200,
        R"({"retcode":0,"contacts":[{"id":"c1","avatar":{},"display_name":"Ann Smith","subscription":{"id":"42","avatar":{}}}]})");
    ASSERT_NE(w.header()->blockedButton(), nullptr) << "the block list's change rebuilds a private chat's header";
    w.resize(900, 640);
    UiSupport::UiFixture::onWhite(w);
    grab(w, "chat_screen_header_blocked");
    const ChatWidget::Contact* blocked = Tallik::Utils::BlockList::of(ctx()).findBlockedByUserId(42);
    ASSERT_NE(blocked, nullptr);
    // The record is copied into the call's optional argument, so the menu does not depend on the
    // list keeping it in place. Unlike blocking, this entry has to ask first.
    choose(w, "Unblock user", *blocked);
    ASSERT_TRUE(Tallik::Widgets::TallikConfirmDialog::pending(ctx()));
    EXPECT_EQ(Tallik::Widgets::TallikConfirmDialog::pending(ctx())->title, "Unblock user");
}

TEST_F(ChatScreen, PriceAndTypingLines)
{
    const auto sms = (1ull << 56) + 15550100;
    struct Case {
        const char* name;
        int32_t callPrice, msgPrice;
        uint32_t typing;
        const char* price; // "" for none
        const char* typingText;
    };
    // Prices are whole numbers with 100000 to the dollar: 1500 gives $0.015 and 800 gives $0.008.
    // A price of 0 leaves its part out, and two zeros leave no line at all. From three typers on,
    // only the first is named and the others are counted, so 4 gives "Ann and 3 more".
    const Case cases[] = {
        {"both_prices", 1500, 800, 0, "Call $0.015/min / SMS $0.008", ""},
        {"sms_only", 0, 800, 0, "SMS $0.008", ""},
        {"no_price", 0, 0, 0, "", ""},
        {"price_and_typing", 1500, 0, 1, "Call $0.015/min", "Ann is typing"},
        {"typing_two", 0, 0, 2, "", "Ann and Bob are typing"},
        {"typing_more", 0, 0, 4, "", "Ann and 3 more are typing"},
    };
    for (const Case& c : cases) {
        // The entry is keyed by the bare digits of the SMS peer's id. It is set before the widget
        // is built, because the widget reads the price while it is being made.
        nlc["15550100"] = tkd_zaz_NLCEntry{sms, c.callPrice, c.msgPrice, {}, 1, 0};
        select(makeChat({.type = 1, .sms = 1, .peer = sms, .typing = c.typing}));
        ChatWidget w(ctx());
        w.resize(900, 640);
        QWidget* price = w.findChild<QWidget*>("chatPriceLine");
        EXPECT_EQ(price ? joined(price) : QString(), c.price) << c.name;
        auto* typing = dynamic_cast<Tallik::Widgets::WritingText*>(w.findChild<QWidget*>("chatTypingLine"));
        // The dots at the end are animated and would tie the result to the moment of reading, so
        // they are removed before comparing.
        EXPECT_EQ(typing ? typing->shownText().remove('.') : QString(), c.typingText) << c.name;
        if (typing) {
            // The writing line is 14 px regular accent.
            EXPECT_EQ(typing->look().pixelSize, 14) << c.name;
            EXPECT_EQ(typing->look().weight, QFont::Normal) << c.name;
            EXPECT_EQ(typing->look().color, Tallik::Widgets::KitColors::accent) << c.name;
        }
        // With both lines present they share one row, and the info line is that row. With a single
        // one there is no such check.
        if (price && typing) {
            EXPECT_EQ(w.infoLine()->objectName(), "chatInfoRow");
        }
        if (QString(c.name) == "price_and_typing") {
            UiSupport::UiFixture::onWhite(w);
            grab(w, "chat_screen_sms_price_and_typing");
        }
    }
    // For a user who is not an SMS peer the call price comes from the contact, in the upper 32
    // bits of acl: 2500 there reads as $0.025. There is no message price, so the line ends after
    // the call part.
    contacts[9] = {.userId = 9, .acl = uint64_t(2500) << 32, .callNumber = ""};
    select(makeChat({.type = 1, .peer = 9}));
    ChatWidget w(ctx());
    EXPECT_EQ(joined(w.findChild<QWidget*>("chatPriceLine")), "Call $0.025/min");
}

// Rebuilds keep the one typing line while someone types: a new text, alone or beside a price that
// comes, goes on with the running dots; the line goes when nobody types.
TEST_F(ChatScreen, TheTypingLineKeepsItsDotsAcrossRebuilds)
{
    const auto sms = (1ull << 56) + 15550100;
    const auto chat = makeChat({.type = 1, .sms = 1, .peer = sms, .typing = 1});
    select(chat);
    ChatWidget w(ctx());
    w.resize(900, 640);
    // Turns null as soon as a rebuild deletes the line, so every later check of it also proves
    // that the line was kept.
    QPointer<Tallik::Widgets::WritingText> typing =
        dynamic_cast<Tallik::Widgets::WritingText*>(w.findChild<QWidget*>("chatTypingLine"));
    ASSERT_TRUE(typing);
    // One step brings the dots to "...", a state that a freshly made line would not be in. That
    // makes a restart visible further down.
    clock().advance(Tallik::Widgets::WritingText::kStepMs);
    ASSERT_EQ(typing->dots(), "...");

    facts(chat->handle()).typing = 2;
    // Asks for the rebuild directly, so the test doesn't depend on which signal would cause it.
    w._update();
    turn();
    ASSERT_TRUE(typing) << "the same line";
    EXPECT_EQ(typing->shownText(), "Ann and Bob are typing...") << "the new text with the running dots";

    // The price adds a second line, so the typing line has to move from standing alone into a
    // shared row.
    nlc["15550100"] = tkd_zaz_NLCEntry{sms, 1500, 0, {}, 1, 0};
    w._update();
    turn();
    ASSERT_TRUE(typing) << "taken into the row beside the price";
    EXPECT_EQ(w.infoLine()->objectName(), "chatInfoRow");
    EXPECT_TRUE(w.infoLine()->isAncestorOf(typing));
    // Qt hides a widget when it gets a new parent, so the line has to be shown again after the
    // move. isHidden tells this even though the window itself was never shown.
    EXPECT_FALSE(typing->isHidden()) << "shown with the row";
    UiSupport::UiFixture::onWhite(w);
    grab(w, "chat_screen_typing_kept_beside_price");
    // The next step wraps from "..." to no dots, which shows that the timer survived the move as
    // well.
    clock().advance(Tallik::Widgets::WritingText::kStepMs);
    EXPECT_EQ(typing->dots(), "");

    // Nobody typing is the one case where the line must really be deleted. The turn below is
    // needed for the deferred deletion to happen.
    facts(chat->handle()).typing = 0;
    w._update();
    turn();
    EXPECT_FALSE(typing) << "gone with its line";
    EXPECT_EQ(w.findChild<QWidget*>("chatTypingLine"), nullptr);
}

TEST_F(ChatScreen, APriceLineUpdateArrivesWithTheNumberLookUp)
{
    const auto sms = (1ull << 56) + 15550100;
    select(makeChat({.type = 1, .sms = 1, .peer = sms}));
    ChatWidget w(ctx());
    EXPECT_EQ(w.findChild<QWidget*>("chatPriceLine"), nullptr);
    // The price is already there when the first update arrives for another number. A rebuild on
    // that update would show it, so the line's absence proves that updates are filtered by number.
    nlc["15550100"] = tkd_zaz_NLCEntry{sms, 0, 800, {}, 1, 0};
    w.onNLEntryUpdate({"15550999", 0, 0, 800, true});
    EXPECT_EQ(w.findChild<QWidget*>("chatPriceLine"), nullptr);
    w.onNLEntryUpdate({"15550100", sms, 0, 800, true});
    EXPECT_NE(w.findChild<QWidget*>("chatPriceLine"), nullptr);
}

TEST_F(ChatScreen, APeerBlockingTheChatShowsTheWarningEachTime)
{
    auto chat = makeChat({});
    select(chat);
    ChatWidget w(ctx());
    // Reads the dialog's text from under the root, where the overlay builds it. The text is
    // wrapped, so its lines are joined with spaces before the comparison.
    auto shownTexts = [this] {
        QStringList texts;
        for (auto* lines : Tallik::Widgets::childrenOf<Tallik::Widgets::LinesLabel>(root(), "warningMessage"))
            texts << lines->shownLines().join(" ");
        return texts;
    };
    // The second round shows that a report is not remembered as already shown. The dialog is
    // closed in between, as otherwise the first one would satisfy the check.
    for (int report = 0; report < 2; ++report) {
        chat->onBlocked();
        turn();
        EXPECT_TRUE(Tallik::Widgets::OverlayLayer::hasItem(ctx())) << report;
        EXPECT_NE(find("warningDialog"), nullptr);
        EXPECT_TRUE(shownTexts().contains("This chat is blocked by peer")) << shownTexts().join('|').toStdString();
        Tallik::Widgets::OverlayLayer::closeDialog(ctx());
        turn();
        EXPECT_FALSE(Tallik::Widgets::OverlayLayer::hasItem(ctx()));
    }
    // This chat is never selected, and the screen listens to the selected chat only. The temporary
    // lives until the call has returned.
    makeChat({})->onBlocked();
    EXPECT_FALSE(Tallik::Widgets::OverlayLayer::hasItem(ctx())) << "another chat's report shows nothing";
}

TEST_F(ChatScreen, TheTabShowsTheFrameWithTheHooksAndItsGrabs)
{
    contacts[2] = {.userId = 2, .flags = 2, .name = "Ann Smith", .callNumber = "+15550100"};
    select(makeChat({.type = 1, .peer = 2, .typing = 1, .name = "Ann Smith"}));
    ChatMainWidget* tab = showTab();
    EXPECT_EQ(tab->objectName(), "page.chat");
    // This test sets no hook, and the tab still has a widget in each of the three places: list,
    // history and editor.
    EXPECT_NE(find("chatsList.standIn"), nullptr);
    EXPECT_NE(find("chatHistory.standIn"), nullptr);
    EXPECT_NE(find("chatEditor.standIn"), nullptr);
    EXPECT_NE(tab->newChatButton(), nullptr);
    grab(*root(), "chat_screen_tab_private");
    QTest::mouseClick(tab->newChatButton(), Qt::LeftButton, {}, QPoint(30, 30));
    turn();
    // The new-chat button pushes its page over the home page. With no factory set by the test, the
    // page is the real one with its picker.
    EXPECT_EQ(ChatViewController::instance(ctx()).pages().size(), 2u);
    EXPECT_NE(find("newChatPage"), nullptr) << "the new-chat page itself";
    EXPECT_NE(find("pickerBox"), nullptr);
    // Selecting a chat while the new-chat page is open returns to the chat screen, so the grab
    // shows the group and not that page.
    select(makeChat({.type = 2, .peer = 0, .members = 12, .hasCall = 1, .name = "Design team"}));
    turn();
    QCoreApplication::processEvents();
    grab(*root(), "chat_screen_tab_group");
}

} // namespace
