// The chat tab joined to the screens beside it: a selected chat shows its history rows and the
// editor, a send adds a row at the newest end, and the items' and the list's hooks reach the
// forward dialog, the error popup, the link check and the chat pages. Grabs go to
// <build>/grabs/chat_wiring_*.png.
#include "WiringFixture.h"
#include "TKD/Zaz/ZazChat.h"
#include "TKD/Zaz/ZazMessage.h"
#include "TKDFake/ChatFake.h"
#include "TKL/MessageEditor/MessageField.h"
#include "Tallik/Chat/ChatHeader.h"
#include "Tallik/Chat/ChatMainWidget.h"
#include "Tallik/Chat/ChatScreenHooks.h"
#include "Tallik/Chat/ChatScreenWiring.h"
#include "Tallik/Chat/ChatsListHooks.h"
#include "Tallik/Chat/ChatViewController.h"
#include "Tallik/Chat/AddMemberPage.h"
#include "Tallik/Chat/GroupChatInfoPage.h"
#include "Tallik/Chat/History/ChatHistoryWidget.h"
#include "Tallik/Chat/History/ChatSelectableRegion.h"
#include "Tallik/Chat/LeftWidget.h"
#include "Tallik/Chat/MessageEditor.h"
#include "Tallik/Chat/MessageErrorPopup.h"
#include "Tallik/Chat/Messages/MessageActions.h"
#include "Tallik/Chat/Messages/MessageContextWithChat.h"
#include "Tallik/Chat/Messages/SharedContactActions.h"
#include "Tallik/Chat/Messages/UIMessage.h"
#include "Tallik/Chat/NewChatPage.h"
#include "Tallik/Chat/AddMenuActions.h"
#include "Tallik/Chat/NewPollWidget.h"
#include "Tallik/Chat/AttachmentsList.h"
#include "Tallik/Groups/GroupViewPage.h"

#include <QApplication>
#include <QClipboard>
#include <QLayout>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace Tallik::Chat;
using Tallik::Chat::History::ChatHistoryWidget;

// Drives the real chat screens through the fixture: a test calls showTab(), chooses a chat made by
// chatOf(n), and calls settle() before it looks at any widget, because the history and editor are
// found among the root's children. Hooks are called directly on the objects that
// ChatScreenWiring::install filled in SetUp. ASSERT guards whatever the next line dereferences or
// calls, and EXPECT covers independent facts. TearDown deletes the tab, so widget pointers are
// good only within one test.
class ChatScreenWiring : public ChatWiring::WiringFixture {};

TEST_F(ChatScreenWiring, SelectingAChatShowsItsHistoryRowsAndTheEditor)
{
    // The eight-message chat is checked only by its newest row, since rowTexts() lists just the
    // rows laid out. The three-message chat is compared whole.
    showTab();
    auto first = chatOf(8);
    auto second = chatOf(3);
    select(first);
    settle();
    ASSERT_NE(history(), nullptr);
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(history()->chat(), first);
    EXPECT_EQ(editor()->chat(), first);
    const auto rows = rowTexts();
    ASSERT_FALSE(rows.empty());
    // rowTexts() turns the view's newest-first rows round, so back() is the newest message.
    // chatOf(8) numbers its texts from 1, which makes that "message 8".
    EXPECT_EQ(rows.back(), "message 8");
    for (const auto& r : history()->view()->rows()) EXPECT_GT(r.height, 0);
    UiSupport::UiFixture::grab(*root(), "chat_wiring_screen");

    // The addresses are kept from before the second selection, so the comparison below tells a
    // reused widget from a rebuilt one that shows the same chat.
    ChatHistoryWidget* shown = history();
    MessageEditor* shownEditor = editor();
    select(second);
    settle();
    EXPECT_EQ(history(), shown) << "one history follows the selection";
    EXPECT_EQ(editor(), shownEditor) << "one editor follows the selection";
    EXPECT_EQ(editor()->chat(), second);
    // Exact equality also shows that no row of the first chat is left behind after the switch.
    EXPECT_EQ(rowTexts(), (std::vector<QString>{"message 1", "message 2", "message 3"}));
}

TEST_F(ChatScreenWiring, TheHeadersAvatarHoldsItsWholeTile)
{
    showTab();
    select(chatOf(3));
    settle();
    auto* header = childOf<ChatHeader>(root());
    ASSERT_NE(header, nullptr);
    // This relies on the avatar being the first item of the header's layout. An item put before it
    // would make the test measure another widget.
    QWidget* avatar = header->layout()->itemAt(0)->widget();
    ASSERT_NE(avatar, nullptr);
    // The ring and the status dot reach beyond the 44 px picture: none of the tile is cut off.
    for (QWidget* part : avatar->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        EXPECT_TRUE(avatar->rect().contains(part->geometry()))
            << part->objectName().toStdString() << " " << part->width() << "x" << part->height() << " in "
            << avatar->width() << "x" << avatar->height();
    UiSupport::UiFixture::grab(*header, "chat_wiring_header");
}

TEST_F(ChatScreenWiring, TheHistorysTextsAreSelectableAndTheEditorCopiesTheirSelection)
{
    showTab();
    select(chatOf(3));
    settle();
    ASSERT_NE(history(), nullptr);
    auto* region = History::ChatSelectableRegion::instance(ctx());
    ASSERT_NE(region, nullptr) << "the history has its selection region";
    for (const auto& r : history()->view()->rows()) {
        // The cast demands that each row is a message item. A row of another kind would end the
        // test here.
        auto* item = dynamic_cast<Messages::UIMessage*>(r.item.get());
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->context->selectionRegistrar, region) << "items register their texts with it";
    }
    // A known text goes on the clipboard first. If the copy below did nothing, "before" would
    // remain and the search for "message 3" would fail, whatever an earlier test had copied.
    QApplication::clipboard()->setText("before");
    region->selectAll();
    // The selection is confirmed before the copy, so a failure further down points at the editor's
    // copying and not at selectAll().
    ASSERT_TRUE(History::ChatSelectableRegion::isHaveSelectedContent(ctx()));
    // The editor's copy with an empty field takes the history's selection.
    editor()->field()->setFocus();
    QTest::keySequence(editor()->field(), QKeySequence::Copy);
    EXPECT_TRUE(QApplication::clipboard()->text().contains("message 3"))
        << QApplication::clipboard()->text().toStdString();
}

TEST_F(ChatScreenWiring, TheAddMenusPollEntryOpensTheNewPollDialog)
{
    showTab();
    select(chatOf(2));
    settle();
    ASSERT_NE(editor(), nullptr);
    // The entry's action is called directly, without opening the menu, so only the path from the
    // action to the dialog is covered.
    editor()->attachmentsList().addNewPoll();
    EXPECT_NE(NewPollWidget::current(ctx()), nullptr);
    // The dialog is closed here so that it is not still open when TearDown deletes the tab.
    NewPollWidget::hide(ctx());
}

TEST_F(ChatScreenWiring, SendingFromTheEditorAddsARowAtTheNewestEnd)
{
    showTab();
    auto chat = chatOf(4);
    select(chat);
    settle();
    ASSERT_NE(editor(), nullptr);
    ASSERT_NE(editor()->field(), nullptr);
    editor()->field()->setFocus();
    QTest::keyClicks(editor()->field(), "hello there");
    // Return sends the text. The settle() after it lets the request go out and the new row be laid
    // out before either is checked.
    QTest::keyClick(editor()->field(), Qt::Key_Return);
    settle();
    // Exactly one request must exist: two would mean a double send, and with none the front() on
    // the next line would have nothing to return.
    ASSERT_EQ(world->sentOf("sendMessageEx").size(), 1u);
    EXPECT_EQ(world->sentOf("sendMessageEx").front()->request.text, "hello there");
    const auto rows = rowTexts();
    ASSERT_FALSE(rows.empty());
    // The chat began with "message 4" as its newest, so this row can only come from the send.
    EXPECT_EQ(rows.back(), "hello there");
    EXPECT_EQ(editor()->_text(), "");
    UiSupport::UiFixture::grab(*root(), "chat_wiring_after_send");
}

TEST_F(ChatScreenWiring, ItemHooksOpenTheForwardDialogTheErrorPopupAndCheckedLinks)
{
    showTab();
    auto chat = chatOf(2);
    select(chat);
    settle();
    auto& actions = ctx().single<Messages::MessageActions>();
    // The message stands on a fresh fake native object and is not in the chat's seeded chain. The
    // hooks get it together with the chat as arguments, so no row for it is needed.
    auto message = std::make_shared<TKD::Zaz::ZazMessage>(ctx(), fake().make<TKDFake::Message>().handle());
    message->text = "forward me";
    message->errorCode = 401;

    // An unset hook must end the test here, before the next line calls it. The same guard stands
    // before the other two hooks.
    ASSERT_TRUE(actions.showErrorPopup);
    actions.showErrorPopup(message, chat);
    turn();
    EXPECT_TRUE(MessageErrorPopup::isShown(ctx()));
    // The popup is taken down and a turn run, so the forward dialog is then opened on a screen
    // without it.
    MessageErrorPopup::hide(ctx());
    turn();

    ASSERT_TRUE(actions.showForwardDialog);
    actions.showForwardDialog(message, chat);
    turn();
    EXPECT_NE(find("messageForwardDialog"), nullptr);

    ASSERT_TRUE(actions.openUrl);
    // Calls are counted from this point, so opens made earlier do not matter. The two refused
    // links must leave the count at before, and the good one must bring it to before + 1.
    const size_t before = fake().count("tkd_openUrl");
    actions.openUrl("javascript:alert(1)");
    actions.openUrl("");
    EXPECT_EQ(fake().count("tkd_openUrl"), before) << "refused schemes and empty links open nothing";
    actions.openUrl("www.example.com/a");
    ASSERT_EQ(fake().count("tkd_openUrl"), before + 1);
    EXPECT_NE(fake().last("tkd_openUrl")->args.at(0).find("https://www.example.com/a"), std::string::npos);
}

TEST_F(ChatScreenWiring, ASharedGroupCardPushesTheGroupsPageOnTheChatPages)
{
    showTab();
    auto& cards = ctx().single<Messages::SharedContactActions>();
    // ChatScreenHooks is not involved here: the card's click goes through its own hook object,
    // which the wiring must fill as well.
    ASSERT_TRUE(cards.pushGroupPage) << "a click on a shared group's card would open nothing";
    ChatViewController& pages = ChatViewController::instance(ctx());
    const size_t before = pages.pages().size();
    TKD::Zaz::ZazGroupInfo group;
    group.groupId = 12;
    group.info.firstName = "Team";
    cards.pushGroupPage(group);
    turn();
    // One more page than before shows that the group's page was pushed on top and did not replace
    // the current one.
    ASSERT_EQ(pages.pages().size(), before + 1);
    EXPECT_NE(dynamic_cast<Tallik::Groups::GroupViewPage*>(pages.currentPage().get()), nullptr);
}

TEST_F(ChatScreenWiring, TheTabsSeamsAreTheRealScreens)
{
    showTab();
    auto chat = chatOf(1);
    ChatScreenHooks& hooks = ChatScreenHooks::of(ctx());
    EXPECT_NE(childOf<LeftWidget>(tab->leftPane()), nullptr);
    // The cast gives null for a page of another class as well as for no page at all, so each of
    // these lines checks both that the hook answers and that it builds the right screen.
    EXPECT_NE(dynamic_cast<NewChatPage*>(hooks.newChatPage(nullptr).get()), nullptr);
    EXPECT_NE(dynamic_cast<AddMemberPage*>(hooks.addMemberPage(chat).get()), nullptr);
    EXPECT_NE(dynamic_cast<GroupChatInfoPage*>(hooks.groupChatInfoPage(chat).get()), nullptr);
    ChatsListHooks& list = ChatsListHooks::of(ctx());
    ASSERT_TRUE(list.chatPages);
    // Addresses are compared: the list must push onto the same controller that the context hands
    // out, or its pages would land on another stack.
    EXPECT_EQ(list.chatPages(), &ChatViewController::instance(ctx()));
    // These three are only checked for being set. Calling them would act on a chat or open a
    // warning, which this test leaves out.
    EXPECT_TRUE(list.leaveChat && list.deleteChat && list.showAccountWarning);
}

} // namespace
