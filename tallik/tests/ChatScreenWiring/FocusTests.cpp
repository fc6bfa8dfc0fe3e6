// Where typed keys go on the chat tab, typed at whatever has the keyboard focus without clicking
// first: the message field after a click on the history, after the window comes back, after another
// chat is chosen and after Reply and Edit; the chats list's and the GIF picker's search fields when
// clicked; Ctrl+F opens the chat's search with its field taking the keys.
#include "WiringFixture.h"
#include "TKD/Zaz/ZazChat.h"
#include "TKD/Zaz/ZazMessage.h"
#include "TKL/MessageEditor/MessageField.h"
#include "Tallik/Chat/ChatSearchState.h"
#include "Tallik/Chat/ChatWidget.h"
#include "Tallik/Chat/ChatsListWidget.h"
#include "Tallik/Chat/GifPicker.h"
#include "Tallik/Chat/History/ChatHistoryWidget.h"
#include "Tallik/Chat/MessageEditor.h"
#include "Tallik/Widgets/Text/KitLineEdit.h"
#include "Tallik/Widgets/Text/SearchInput.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace Tallik::Chat;

// Sends keys to whatever QApplication::focusWidget() reports, so a wrong focus shows up as text
// missing from the expected field. Each test moves the focus by one user action, calls settle(),
// types through typeKeys() and reads the field back. The field keeps its text between steps unless
// a test clears it, so later expectations build on earlier ones.
class ChatFocus : public ChatWiring::WiringFixture {
protected:
    void SetUp() override
    {
        WiringFixture::SetUp();
        // Qt reports a focus widget only for an active window, so without this typeKeys() would
        // find none.
        QApplication::setActiveWindow(root());
    }
    // Keys typed at the focused widget, as the keyboard sends them.
    void typeKeys(const QString& text)
    {
        // The target is looked up at each call, after the action under test has moved the focus.
        // An ASSERT leaves only this helper, which is why callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to stop the test too.
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr) << "no widget has the keyboard focus";
        QTest::keyClicks(target, text);
        settle();
    }
    // With no editor or field the result is a marker text, so a comparison fails with a readable
    // value instead of following a null pointer.
    QString fieldText() { return editor() && editor()->field() ? editor()->field()->text() : QString("<no field>"); }
    // Used only in failure messages, to tell which widget held the focus. The name is blank for a
    // widget without an object name.
    QString focusedName()
    {
        QWidget* w = QApplication::focusWidget();
        return w ? w->objectName() : QString("<none>");
    }
    // A left click at the middle of the history's viewport (between the rows or on one).
    void clickHistory()
    {
        // The click is sent to the viewport, the widget that receives the mouse inside the view.
        QWidget* port = history()->view()->viewport();
        QTest::mouseClick(port, Qt::LeftButton, {}, port->rect().center());
        settle();
    }
    ChatWidget* screen() { return childOf<ChatWidget>(root()); }
};

TEST_F(ChatFocus, TheFieldTakesTheKeysOnOpeningAfterAClickOnTheHistoryAndAfterTheWindowComesBack)
{
    showTab();
    select(chatOf(6));
    settle();
    ASSERT_NE(editor(), nullptr);
    // No click comes first: choosing the chat alone must have given the field the focus.
    ASSERT_NO_FATAL_FAILURE(typeKeys("a"));
    EXPECT_EQ(fieldText(), "a");

    clickHistory();
    ASSERT_NO_FATAL_FAILURE(typeKeys("b"));
    EXPECT_EQ(fieldText(), "ab") << "keys after a click on the history; focus on " << focusedName().toStdString();

    // Another window takes the keys, then this one comes back.
    QWidget other;
    // The second window is a real one that takes activation from the root. It lives on the stack
    // until the test ends, so it is still there, inactive, when "c" is typed.
    other.resize(200, 100);
    other.show();
    QApplication::setActiveWindow(&other);
    settle();
    QApplication::setActiveWindow(root());
    settle();
    ASSERT_NO_FATAL_FAILURE(typeKeys("c"));
    // The text grows from "a" to "ab" to "abc", so this also shows that the earlier keys survived
    // the change of window.
    EXPECT_EQ(fieldText(), "abc") << "focus on " << focusedName().toStdString();
}

TEST_F(ChatFocus, AWindowComingUpGivesTheKeysToTheMessageFieldNotToASearchField)
{
    // Undoes the activation made in SetUp, so the tab is built and the chat chosen while no window
    // is active. The focus is then decided only when the window comes up.
    QApplication::setActiveWindow(nullptr);
    showTab();
    select(chatOf(6));
    settle();
    ASSERT_NE(editor(), nullptr);
    QApplication::setActiveWindow(root());
    settle();
    ASSERT_NO_FATAL_FAILURE(typeKeys("hi"));
    EXPECT_EQ(fieldText(), "hi") << "focus on " << focusedName().toStdString();
}

TEST_F(ChatFocus, AnotherChatReplyAndEditGiveTheFieldTheKeys)
{
    showTab();
    auto first = chatOf(6);
    auto second = chatOf(4);
    select(first);
    settle();
    ASSERT_NE(editor(), nullptr);
    // The keys elsewhere: on the chats list's search field.
    auto* list = childOf<ChatsListWidget>(root());
    ASSERT_NE(list, nullptr);
    // The focus is moved off the message field before each of the three actions. Otherwise the
    // check could pass simply because the field had never lost it.
    list->search()->field()->setFocus(Qt::MouseFocusReason);
    settle();
    select(second);
    settle();
    ASSERT_NO_FATAL_FAILURE(typeKeys("x"));
    EXPECT_EQ(fieldText(), "x") << "after another chat; focus on " << focusedName().toStdString();
    // Emptied so that the Reply step starts from nothing and can expect exactly "re".
    editor()->field()->clear();

    ASSERT_FALSE(history()->view()->rows().empty());
    // The view's rows run newest first, so front() is the newest message.
    auto* newest = dynamic_cast<ChatWiring::Messages::UIMessage*>(history()->view()->rows().front().item.get());
    ASSERT_NE(newest, nullptr);
    // The message is held in a local of its own, since the steps below may rebuild the rows it was
    // read from.
    const auto message = newest->message;
    ASSERT_NE(message, nullptr);
    list->search()->field()->setFocus(Qt::MouseFocusReason);
    settle();
    editor()->onMessageReplayRequested(message);
    settle();
    ASSERT_NO_FATAL_FAILURE(typeKeys("re"));
    EXPECT_EQ(fieldText(), "re") << "after Reply; focus on " << focusedName().toStdString();
    // Ends the reply before the edit begins, so the two modes do not overlap.
    editor()->_onCancelEdit();
    editor()->field()->clear();

    list->search()->field()->setFocus(Qt::MouseFocusReason);
    settle();
    editor()->onMessageEditRequested(message);
    settle();
    // Whatever the field holds after Edit is the starting point. Expecting before + "!" also shows
    // that the caret stands at the end and that nothing is selected, as a selection would be
    // replaced by the key.
    const QString before = fieldText();
    ASSERT_NO_FATAL_FAILURE(typeKeys("!"));
    EXPECT_EQ(fieldText(), before + "!") << "after Edit; focus on " << focusedName().toStdString();
}

TEST_F(ChatFocus, AClickedSearchFieldKeepsTheKeys)
{
    showTab();
    select(chatOf(6));
    settle();
    ASSERT_NE(editor(), nullptr);
    auto* list = childOf<ChatsListWidget>(root());
    ASSERT_NE(list, nullptr);
    // A real click is used, not setFocus(), because the screen also reacts to clicks and must not
    // hand the focus back to the message field.
    QTest::mouseClick(list->search()->field(), Qt::LeftButton, {}, list->search()->field()->rect().center());
    settle();
    ASSERT_NO_FATAL_FAILURE(typeKeys("ann"));
    EXPECT_EQ(list->search()->field()->text(), "ann") << "focus on " << focusedName().toStdString();
    // The message field must stay empty, so the keys went to one place only.
    EXPECT_EQ(fieldText(), "");
    // Removes the query so that the picker step starts with an unfiltered list.
    list->search()->clear();
    settle();

    editor()->_onEmojiClicked();
    settle();
    GifPicker* picker = childOf<GifPicker>(root());
    ASSERT_NE(picker, nullptr);
    QLineEdit* gifField = picker->searchInput().field();
    QTest::mouseClick(gifField, Qt::LeftButton, {}, gifField->rect().center());
    settle();
    ASSERT_NO_FATAL_FAILURE(typeKeys("cats"));
    EXPECT_EQ(gifField->text(), "cats") << "focus on " << focusedName().toStdString();
    EXPECT_EQ(fieldText(), "");
    UiSupport::UiFixture::grab(*root(), "chat_focus_gif_search");
}

TEST_F(ChatFocus, CtrlFOpensTheChatsSearchWithItsFieldTakingTheKeys)
{
    showTab();
    select(chatOf(6));
    settle();
    ASSERT_NE(screen(), nullptr);
    // The panel must be off at first, or its being on later would prove nothing about the
    // shortcut.
    ASSERT_FALSE(screen()->searchPanelOn());
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    // The shortcut is sent to the focused widget, as a keyboard would, so it must work from there
    // without the screen being addressed.
    QTest::keyClick(focused, Qt::Key_F, Qt::ControlModifier);
    settle();
    ASSERT_TRUE(screen()->searchPanelOn());
    ASSERT_NE(screen()->search().input(), nullptr);
    // Nothing is clicked after Ctrl+F: opening the panel must itself move the focus.
    ASSERT_NO_FATAL_FAILURE(typeKeys("note"));
    EXPECT_EQ(screen()->search().input()->field()->text(), "note") << "focus on " << focusedName().toStdString();
    EXPECT_EQ(fieldText(), "");
    UiSupport::UiFixture::grab(*root(), "chat_focus_ctrl_f");
}

} // namespace
