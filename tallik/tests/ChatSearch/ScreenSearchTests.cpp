// The in-chat search on the chat screen: the search header keeps its field (text and focus)
// across the screen's rebuilds, the request popup stands over the history while the search is
// on, an opened found message's result view takes the history's place, and closing the search
// brings the history back.
#include "SearchFixture.h"

#include "TKD/Zaz/ZazState.h"
#include "Tallik/Chat/ChatFrame.h"
#include "Tallik/Chat/ChatHeader.h"
#include "Tallik/Chat/ChatWidget.h"
#include "Tallik/Dev/UiProbe.h"

#include <gtest/gtest.h>

namespace ChatSearchTest {

using Tallik::Chat::ChatFrame;
using Tallik::Chat::ChatHeader;
using Tallik::Chat::ChatWidget;

class ScreenSearch : public SearchFixture {
protected:
    void SetUp() override
    {
        SearchFixture::SetUp();
        seed(30);
        TKD::Zaz::ZazState::of(ctx()).selectChat(chat);
        screen = std::make_unique<ChatWidget>(ctx());
        screen->resize(W, H);
        onWhite(*screen);
        screen->show();
        QApplication::setActiveWindow(screen.get());
    }
    void TearDown() override
    {
        screen.reset();
        SearchFixture::TearDown();
    }
    void turn()
    {
        clock().advance(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    ChatSearchState& search() { return screen->search(); }
    QLineEdit* field() { return search().input() ? search().input()->field() : nullptr; }
    ChatFrame* frame() { return screen->frame(); }

    std::unique_ptr<ChatWidget> screen;
};

TEST_F(ScreenSearch, TheSearchFieldKeepsItsTextAndFocusWhileTheScreenRebuilds)
{
    screen->_turnSearchPanel(true);
    turn();
    ASSERT_NE(screen->header()->closeButton(), nullptr);
    ASSERT_NE(field(), nullptr);
    EXPECT_TRUE(field()->hasFocus());
    QTest::keyClicks(field(), "pol");
    turn();
    const QPointer<ChatHeader> header = screen->header();
    const QPointer<QLineEdit> kept = field();
    // A change of the shown chat (a new message, typing) rebuilds the screen.
    chat->onChanged();
    turn();
    EXPECT_EQ(screen->header(), header.data());
    ASSERT_FALSE(kept.isNull());
    EXPECT_EQ(kept->text(), "pol");
    EXPECT_TRUE(kept->hasFocus());
    clock().advance(ChatSearchState::kTickMs * ChatSearchState::kCountdown);
    EXPECT_EQ(searches(), 1u);
    EXPECT_EQ(lastSearch(), "\"pol\"");
}

TEST_F(ScreenSearch, ThePopupStandsOverTheHistoryAndAnOpenedResultTakesItsPlace)
{
    QPointer<QWidget> history = frame()->history();
    ASSERT_NE(history, nullptr);
    screen->_turnSearchPanel(true);
    turn();
    EXPECT_EQ(frame()->requestWidget(), nullptr) << "no popup before three characters";
    QTest::keyClicks(field(), "pol");
    turn();
    auto* popup = dynamic_cast<ChatSearchRequestWidget*>(frame()->requestWidget());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->shows(), ChatSearchRequestWidget::Shows::wait);
    clock().advance(ChatSearchState::kTickMs * ChatSearchState::kCountdown);
    for (int i = 0; i < 3; ++i) found(i);
    requestStateChanged();
    turn();
    ASSERT_EQ(frame()->requestWidget(), popup);
    ASSERT_EQ(popup->rows().size(), 3u);
    EXPECT_EQ(popup->geometry().top(), 0);
    EXPECT_EQ(popup->width(), frame()->width());
    EXPECT_EQ(frame()->history(), history.data()) << "the history stays under the popup";
    // The probe names each found message by its time stamp, with its flags and text.
    const QString probe = Tallik::Dev::UiProbe::describe(screen.get());
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(probe.contains(QString("searchRow.%1 ").arg(natives[size_t(i)]->info.ts)) &&
                    probe.contains(QString(" f%1 poll %2\n").arg(popup->rows()[size_t(i)]->item().flags()).arg(i)))
            << probe.toStdString();

    // A click on a found message: the result view in place of the history, the popup over it
    // while the field keeps the focus.
    QTest::mouseClick(popup->rows()[1], Qt::LeftButton, Qt::NoModifier, QPoint(40, 10));
    turn();
    auto* result = dynamic_cast<SearchResultWidget*>(frame()->history());
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(history.isNull()) << "the history went";
    EXPECT_EQ(openedTs, natives[1]->info.ts);
    EXPECT_TRUE(field()->hasFocus());
    EXPECT_NE(frame()->requestWidget(), nullptr);
    // The focus leaving the field hides the popup and shows the previous and next buttons.
    result->view()->setFocus(Qt::MouseFocusReason);
    turn();
    EXPECT_EQ(frame()->requestWidget(), nullptr);
    ASSERT_NE(search().upDownButtons(), nullptr);
    EXPECT_NE(search().upDownButtons()->findChild<QWidget*>("searchPrevious"), nullptr);
    EXPECT_NE(search().upDownButtons()->findChild<QWidget*>("searchNext"), nullptr);
    EXPECT_EQ(frame()->history(), result);
    grab(*screen, "chat_screen_search_result");

    // Closing the search ends the request and brings a history back.
    QTest::mouseClick(screen->header()->closeButton(), Qt::LeftButton);
    turn();
    EXPECT_FALSE(screen->searchPanelOn());
    EXPECT_EQ(search().request(), nullptr);
    EXPECT_EQ(search().result(), nullptr);
    EXPECT_EQ(TKDFake::Core::instance().count("tkd_zaz_msr_destroy"), 1u);
    ASSERT_NE(frame()->history(), nullptr);
    EXPECT_EQ(dynamic_cast<SearchResultWidget*>(frame()->history()), nullptr);
    EXPECT_EQ(frame()->requestWidget(), nullptr);
    EXPECT_EQ(screen->header()->closeButton(), nullptr);
}

TEST_F(ScreenSearch, TheScreenGoesWithItsPopupOpen)
{
    screen->_turnSearchPanel(true);
    QTest::keyClicks(field(), "pol");
    clock().advance(ChatSearchState::kTickMs * ChatSearchState::kCountdown);
    found(0);
    requestStateChanged();
    turn();
    ASSERT_NE(frame()->requestWidget(), nullptr);
    screen.reset();
    turn();
    EXPECT_EQ(TKDFake::Core::instance().count("tkd_zaz_msr_destroy"), 1u);
}

} // namespace ChatSearchTest
