// The top call bars with the pointer resting on them: every rebuild hides the old row and shows a
// new one under the pointer, and Qt then sends the bars enter and leave events of its own.
#include "CallsFixture.h"
#include "TKD/TkdCSListImpl.h"
#include "Tallik/Calls/CallBarWidget.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"

#include <QCursor>
#include <QLabel>

using Tallik::Calls::CallBarWidget;

namespace CallsTest {

class CallBarUnderMouse : public CallsFixture {
protected:
    void SetUp() override
    {
        CallsFixture::SetUp();
        list = TKD::TkdCSListImpl::create(*ctx, ctx->channel.queue(), true);
        bars = std::make_unique<CallBarWidget>(*ctx, new QLabel("page"), true, root);
        bars->resize(800, 400);
        bars->show();
        fireWaitingCalls(0x04 | 0x20);
        settle();
        ASSERT_NE(bar(1), nullptr);
    }
    void TearDown() override
    {
        bars.reset();
        list.reset();
        CallsFixture::TearDown();
    }
    // The live bar of that index (the row being replaced is only hidden until it goes).
    QWidget* bar(int index) const
    {
        QWidget* row = bars->topRow();
        return row ? row->findChild<QWidget*>(QString("topCallBar%1").arg(index)) : nullptr;
    }
    // The pointer onto the middle of w, as a person moves it there.
    static void pointAt(QWidget* w)
    {
        const QPoint centre = w->rect().center();
        QCursor::setPos(w->mapToGlobal(centre));
        QTest::mouseMove(w, centre);
        QCoreApplication::processEvents();
    }
    void settle()
    {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    TKD::ManualScheduler& clock() { return *static_cast<TKD::ManualScheduler*>(&ctx->scheduler()); }
    int liveRows() const
    {
        int n = 0;
        for (QWidget* w : bars->findChildren<QWidget*>("topCallBars", Qt::FindDirectChildrenOnly)) n += w->isVisible();
        return n;
    }

    std::shared_ptr<TKD::TkdCSListImpl> list;
    std::unique_ptr<CallBarWidget> bars;
};

TEST_F(CallBarUnderMouse, AHoverOverTheOtherBarEndsWhileTheRowIsRebuiltUnderTheMouse)
{
    pointAt(bar(1));
    EXPECT_EQ(bars->flex().hovered(), 1);
    // The hover grows the bar over 250 ms, the row rebuilt on every tick under the resting pointer.
    for (int ms = 0; ms < 400; ms += CallBarWidget::kTickMs) {
        clock().advance(CallBarWidget::kTickMs);
        settle();
    }
    EXPECT_FALSE(bars->flex().isRunning()) << "the row's own enter and leave restart the hover";
    EXPECT_EQ(bars->flex().hovered(), 1);
    EXPECT_EQ(bars->flex().selected(), 0);
    EXPECT_EQ(liveRows(), 1);
    ASSERT_NE(bar(1), nullptr);
    EXPECT_NE(bar(1)->findChild<QLabel*>("topBarTitle"), nullptr) << "the hovered bar shows its texts";
    EXPECT_NE(bar(1)->width(), Tallik::Calls::CallBarFlex::kFixedWidth);
    grab(*bars, "top-call-bars-hovered");

    // The pointer goes to the page below: the hover ends and the bar is 100 px wide again.
    QWidget* page = bars->child();
    pointAt(page);
    for (int ms = 0; ms < 400; ms += CallBarWidget::kTickMs) {
        clock().advance(CallBarWidget::kTickMs);
        settle();
    }
    EXPECT_EQ(bars->flex().hovered(), -1);
    ASSERT_NE(bar(1), nullptr);
    EXPECT_EQ(bar(1)->width(), Tallik::Calls::CallBarFlex::kFixedWidth);
}

TEST_F(CallBarUnderMouse, TheLobbyChevronOpensThePanelWhileThePointerRestsOnIt)
{
    QWidget* chevron = bars->topRow()->findChild<QWidget*>("topBarLobby");
    ASSERT_NE(chevron, nullptr);
    pointAt(chevron);
    QTest::mouseClick(chevron, Qt::LeftButton);
    settle();
    EXPECT_FALSE(bars->isLobbyClosed());
    EXPECT_TRUE(Tallik::Widgets::OverlayLayer::hasItem(*ctx));
    // The pointer keeps resting on the rebuilt bar; time goes by without a rebuild loop.
    for (int ms = 0; ms < 400; ms += CallBarWidget::kTickMs) {
        clock().advance(CallBarWidget::kTickMs);
        settle();
    }
    EXPECT_EQ(liveRows(), 1);
    EXPECT_FALSE(bars->flex().isRunning());
    EXPECT_EQ(bars->flex().selected(), 0);
    EXPECT_NE(bars->topRow()->findChild<QWidget*>("topBarLobby"), nullptr);
}

} // namespace CallsTest
