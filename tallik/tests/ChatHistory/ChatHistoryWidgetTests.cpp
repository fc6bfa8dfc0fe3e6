/*
 * Drives the history widget through simulated time and checks when it marks a chat read, when its
 * start button and badge show, and where the history stands. A test builds the chat and widget
 * with show(), scrolls with the wheel or reports a message, then lets run() carry layouts and
 * animations forward before it looks at the result. The unread count lives in the fixture and
 * reaches the chat through a faked native call, so a changed count takes effect once the chat
 * calculates it again. Read marks are observed as calls to the native function.
 */
#include "Tallik/Chat/History/ChatHistoryWidget.h"

#include "HistoryFixture.h"

#include "Tallik/Chat/History/ChatHistoryStartButton.h"
#include "Tallik/Widgets/Controls/RoundLink.h"
#include "Tallik/Widgets/Badges/UnreadBadge.h"
#include "TKD/TkdUserSession.h"
#include "TKD/Zaz/ZazChat.h"
#include "TKDFake/Core.h"
#include "TKDFake/Objects.h"

#include <QApplication>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace ChatHistoryTest;
using TKD::Zaz::ZazChat;

// The chat history widget over a fake native chat whose messages come from a FakeChain; the
// session runs unless a test stops it.
class ChatHistoryWidgetTest : public HistoryFixture {
protected:
    void SetUp() override
    {
        HistoryFixture::SetUp();
        // The lambda reads the field at the time of the call, so a test can change unread later
        // without registering the fake again.
        TKD_FAKE_ON(tkd_zaz_chat_calcUnreadMessages, [this](void*) -> uint32_t { return uint32_t(unread); });
        TKD::TkdUserSession::startDefaultSession(ctx());
    }
    void TearDown() override
    {
        // The widget goes first, while the chains, the chat and the fixture it was built on still
        // exist.
        widget.reset();
        HistoryFixture::TearDown();
    }

    // A chat of messages with the native chat's unread count; the history opens at the newest
    // message unless openAtUnread.
    void show(int messages, int unreadCount = 0, bool openAtUnread = false)
    {
        unread = unreadCount;
        chain = std::make_unique<FakeChain>(messages);
        chain->unread = openAtUnread ? unreadCount : 0;
        chat = ZazChat::create(ctx(), TKDFake::Handle{&native});
        ChatHistoryWidget::Hooks hooks;
        // Each chat's chain, lent to the widget.
        hooks.chain = [this](const std::shared_ptr<ZazChat>& c) {
            FakeChain* of = c == chat ? chain.get() : &otherChain;
            // A shared_ptr made from an empty owner holds the pointer without owning it: releasing
            // it deletes nothing, and the chain has to outlive the widget's use of it.
            return std::shared_ptr<MessageChain>(std::shared_ptr<void>(), of);
        };
        hooks.item = [](MsgHandle h, ChatMsgHistoryModel&) { return std::make_shared<FakeItem>(h); };
        hooks.rows = [this](HistoryItem& item, double) { return rowOf(item); };
        widget = std::make_unique<ChatHistoryWidget>(ctx(), chat, hooks);
        widget->resize(400, 600);
        widget->show();
        run(1000);
    }
    // Runs the clock for ms in 10 ms steps with the layouts and Qt's animations it asks for.
    void run(int ms)
    {
        // Time moves in whole steps, so run(15) advances 20 ms and run(0) does nothing.
        for (int t = 0; t < ms; t += 10) {
            clock().advance(0);
            // Layouts are drained before time moves on, in a loop because one layout may ask for
            // another. A view that asked again after every layout would never leave it.
            while (widget->view()->layoutPending()) {
                widget->view()->layoutNow();
                clock().advance(0);
            }
            clock().advance(10);
            // Qt's animations have their own driver; moving it by the same 10 ms keeps them in
            // step with the clock.
            driver->advanceBy(10);
        }
    }
    // A chat of 300 messages with unreadCount unread, scrolled away from the newest message so
    // the start button shows with its badge.
    ChatHistoryStartButton* awayFromTheNewest(int unreadCount)
    {
        // The two turns add up to 30 + 90 = 120 px, and the last 400 ms outlast the button's 250
        // ms growth, so the caller gets it at full size.
        show(300, unreadCount);
        wheel(30, widget->view());
        run(100);
        wheel(90, widget->view());
        run(400);
        EXPECT_EQ(widget->startButtonSize(), 40);
        return widget->startButton();
    }
    // The native chat's unread count changes and the chat screen builds its history again.
    void rebuildWithUnread(int count)
    {
        unread = count;
        // The chat takes in the new count before the widget is handed the chat; in the other order
        // the widget would see the old one.
        chat->calcUnreadMessages();
        widget->setChat(chat);
        run(100);
    }
    // A running total, so a test that checks for a new mark notes the value beforehand and
    // compares.
    size_t readMarks() const { return TKDFake::Core::instance().count("tkd_zaz_chat_markAsReaded"); }
    TKD::TkdUserSession* session() { return TKD::TkdUserSession::current(ctx()); }

    // The chat's handle points at this object. It is declared before chat and so destroyed after
    // it.
    TKDFake::Chat native;
    FakeChain otherChain{20};
    int unread = 0;
    std::shared_ptr<ZazChat> chat;
    std::unique_ptr<ChatHistoryWidget> widget;
};

TEST_F(ChatHistoryWidgetTest, AnEmptyChatShowsNothingAndMarksNothingRead)
{
    // The view stands at the newest end here too, yet with no message there is nothing to mark.
    show(0, 0);
    EXPECT_TRUE(widget->model()->isEmpty());
    EXPECT_TRUE(widget->view()->rows().empty());
    EXPECT_EQ(widget->startButtonSize(), 0);
    EXPECT_FALSE(widget->startButton()->isVisible());
    EXPECT_EQ(readMarks(), 0u);
}

TEST_F(ChatHistoryWidgetTest, AtTheNewestMessageWithEverythingMeasuredTheChatIsMarkedRead)
{
    show(300, 3);
    EXPECT_TRUE(widget->model()->isRenderCompleted());
    EXPECT_EQ(widget->startButtonSize(), 0);
    // At least one, because the number of marks made while the history settles is not part of the
    // rule.
    EXPECT_GE(readMarks(), 1u);
}

TEST_F(ChatHistoryWidgetTest, AnIdleSessionDefersTheReadMarkUntilItLeavesTheIdleState)
{
    TKD::TkdUserSession::startDefaultSession(ctx());
    // Idle is forced before the history is shown, otherwise the mark would already be made while
    // show() runs the clock.
    session()->forseToIdle();
    show(300, 3);
    EXPECT_EQ(readMarks(), 0u);
    // Activity: the next idle tick leaves the idle state and tells the listeners.
    session()->onUserActivity();
    run(1100);
    EXPECT_FALSE(session()->isIdle());
    EXPECT_GE(readMarks(), 1u);
}

TEST_F(ChatHistoryWidgetTest, LeavingTheNewestMessageGrowsTheButtonWithTheBadgeAndATapRewinds)
{
    show(300, 7);
    wheel(30, widget->view());
    run(100);
    EXPECT_EQ(widget->startButtonSize(), 0) << "within 30 px of the newest message";
    const size_t marks = readMarks();
    wheel(90, widget->view());
    run(120);
    // startButtonSize() is the size aimed for and jumps to 40 at once, while currentSize() follows
    // the animation: in between after 120 ms, full after 120 + 200 = 320 ms.
    EXPECT_EQ(widget->startButtonSize(), 40);
    ChatHistoryStartButton* button = widget->startButton();
    EXPECT_GT(button->currentSize(), 0);
    EXPECT_LT(button->currentSize(), 40) << "half way through its 250 ms";
    run(200);
    EXPECT_EQ(button->currentSize(), 40);
    // The button keeps 20 px from the right edge and 10 px from the bottom of the 400 x 600
    // widget, which puts its corner at 340, 550.
    EXPECT_EQ(button->geometry(), QRect(400 - 20 - 40, 600 - 10 - 40, 40, 40));
    ASSERT_TRUE(button->badge());
    EXPECT_EQ(button->badge()->alerts(), 7);
    EXPECT_EQ(button->badge()->geometry().center().x(), button->geometry().center().x());
    EXPECT_EQ(readMarks(), marks) << "nothing is marked read away from the newest message";
    grab(*widget, "ChatHistory_startButton");

    QTest::mouseClick(button->button(), Qt::LeftButton, {}, QPoint(20, 20));
    run(400);
    EXPECT_EQ(widget->view()->position()->pixels(), 0);
    EXPECT_EQ(widget->startButtonSize(), 0);
    // The size aimed for is 0 by now, but the button stays visible until it has shrunk, hence the
    // extra time.
    run(300);
    EXPECT_FALSE(button->isVisible());
    EXPECT_GT(readMarks(), marks);
}

TEST_F(ChatHistoryWidgetTest, AnOwnSentMessageJoinsAtTheNewestEndAndRewinds)
{
    show(300);
    wheel(600, widget->view());
    run(100);
    // Makes sure the history really is far from the newest end, or the rewind below would prove
    // nothing.
    ASSERT_GT(widget->view()->position()->pixels(), 500);
    MsgHandle sent = chain->addNewest();
    widget->onNewMessage(*chat, sent, ChatHistoryWidget::kNewest | ChatHistoryWidget::kRewind);
    run(600);
    EXPECT_EQ(widget->model()->items().front()->handle(), sent);
    EXPECT_EQ(widget->view()->position()->pixels(), 0);
    ASSERT_FALSE(widget->view()->rows().empty());
    EXPECT_EQ(widget->view()->rows().front().item->handle(), sent);
    // Position 0 is the newest end, where the newest row's bottom edge meets the view's bottom at
    // 600.
    EXPECT_EQ(widget->view()->rows().front().y + widget->view()->rows().front().height, 600);
}

TEST_F(ChatHistoryWidgetTest, TheWindowComingBackWithTheHistoryShownMarksTheArrivedMessagesRead)
{
    show(300, 3);
    const size_t before = readMarks();
    // A message arrives while the window is away: idle, unread.
    QApplication::setActiveWindow(nullptr);
    MsgHandle arrived = chain->addNewest();
    widget->onNewMessage(*chat, arrived, ChatHistoryWidget::kNewest | ChatHistoryWidget::kJustArrived);
    run(2000);
    ASSERT_TRUE(session()->isIdle());
    // Two seconds at the newest message add no mark as long as the session is idle.
    ASSERT_EQ(readMarks(), before);
    // The window is activated again (no pointer move, no key).
    QApplication::setActiveWindow(widget.get());
    run(1100);
    EXPECT_FALSE(session()->isIdle());
    EXPECT_GT(readMarks(), before);
}

TEST_F(ChatHistoryWidgetTest, AJustArrivedMessageForcesTheSessionIdle)
{
    show(50);
    ASSERT_FALSE(session()->isIdle());
    MsgHandle arrived = chain->addNewest();
    widget->onNewMessage(*chat, arrived, ChatHistoryWidget::kNewest | ChatHistoryWidget::kJustArrived);
    // Checked before the clock runs: the session turns idle within the call itself, not on a later
    // tick.
    EXPECT_TRUE(session()->isIdle());
    run(200);
    EXPECT_EQ(widget->model()->items().front()->handle(), arrived);
}

TEST_F(ChatHistoryWidgetTest, AMessageArrivingInTheFocusedWindowAtTheNewestMessageIsRead)
{
    show(300);
    // With the window active, the same flags that force the session idle in the test above must
    // leave it awake.
    QApplication::setActiveWindow(widget.get());
    ASSERT_TRUE(widget->isActiveWindow());
    const size_t before = readMarks();
    unread = 1;
    MsgHandle arrived = chain->addNewest();
    widget->onNewMessage(*chat, arrived, ChatHistoryWidget::kNewest | ChatHistoryWidget::kJustArrived);
    chat->calcUnreadMessages(); // the native chat counts the message after telling its listeners
    run(300);
    EXPECT_FALSE(session()->isIdle()) << "the user has the chat in front of them";
    EXPECT_EQ(widget->model()->items().front()->handle(), arrived);
    EXPECT_GT(readMarks(), before);
}

// The chat screen builds its history again with the same chat whenever the chat changes.
TEST_F(ChatHistoryWidgetTest, TheChatScreensRebuildBringsTheBadgeToTheChatsUnreadCount)
{
    ChatHistoryStartButton* button = awayFromTheNewest(7);
    ASSERT_TRUE(button->badge());
    ASSERT_EQ(button->badge()->alerts(), 7);

    rebuildWithUnread(2); // read on another device
    ASSERT_TRUE(button->badge());
    EXPECT_EQ(button->badge()->alerts(), 2);
    EXPECT_EQ(widget->startButtonSize(), 40);
    grab(*widget, "ChatHistory_badgeFollowsTheChat");

    rebuildWithUnread(0);
    // A count of 0 removes the badge altogether instead of showing a zero.
    EXPECT_EQ(button->badge(), nullptr);
}

TEST_F(ChatHistoryWidgetTest, APressOnTheBadgeOutlastsANewUnreadCount)
{
    ChatHistoryStartButton* button = awayFromTheNewest(7);
    // QPointer turns null when its widget is deleted, so the checks after the rebuild can tell a
    // badge updated in place from one that was replaced.
    QPointer<Tallik::Widgets::UnreadBadge> badge = button->badge();
    ASSERT_TRUE(badge);
    const QPoint middle = badge->rect().center();
    QTest::mousePress(badge, Qt::LeftButton, {}, middle);

    rebuildWithUnread(8); // a message arrived while the badge is held
    ASSERT_TRUE(badge) << "the badge shows the new count in place";
    EXPECT_EQ(button->badge(), badge.data());
    EXPECT_EQ(badge->alerts(), 8);
    EXPECT_EQ(badge->geometry().center().x(), button->geometry().center().x());
    grab(*widget, "ChatHistory_badgeHeldAcrossACount");

    // The release goes to the badge that took the press; had it been replaced in between, the tap
    // would be lost.
    QTest::mouseRelease(badge, Qt::LeftButton, {}, middle);
    run(400);
    EXPECT_EQ(widget->view()->position()->pixels(), 0) << "the held tap still rewinds";
}

TEST_F(ChatHistoryWidgetTest, TheChatScreensRebuildMarksNewUnreadMessagesReadAtTheNewestMessage)
{
    show(300);
    ASSERT_TRUE(widget->model()->isRenderCompleted());
    const size_t before = readMarks();
    unread = 3;
    chat->calcUnreadMessages();
    // No message is reported through onNewMessage here: setting the same chat again has to be
    // enough to bring the mark.
    widget->setChat(chat);
    run(100);
    EXPECT_GT(readMarks(), before);
    EXPECT_EQ(widget->startButtonSize(), 0);
}

TEST_F(ChatHistoryWidgetTest, ShowingAnotherChatSavesThePositionAndStartsAfresh)
{
    show(300);
    wheel(480, widget->view());
    run(300);
    TKDFake::Chat otherNative;
    auto other = ZazChat::create(ctx(), TKDFake::Handle{&otherNative});
    widget->setChat(other);
    // Checked before the clock runs, so the place must be saved during setChat itself.
    EXPECT_TRUE(chain->position.has_value()) << "the left chat keeps its place";
    run(300);
    ASSERT_FALSE(widget->model()->isEmpty());
    EXPECT_EQ(widget->model()->items().front()->handle(), otherChain.newestMessage()) << "the other chat's history";
    widget->setChat(chat);
    run(600);
    // The exact offset returns, 480 px from the newest message, although the other chat was laid
    // out in between.
    EXPECT_EQ(widget->view()->position()->pixels(), 480) << "reopened where it was left";
}

} // namespace
