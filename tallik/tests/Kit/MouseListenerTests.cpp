/*
 * Checks how a press, its moves and its release turn into a click, a menu or a drag, and which of
 * several listeners gets it. Events go to a widget with a MouseListener or a ContextMenu::region
 * attached, and callbacks record what was delivered. Time comes from the fixture's clock: a
 * delivered click holds back clicks on other listeners for 50 ms, so a test that clicks repeatedly
 * has to move the clock first.
 */
#include "KitFixture.h"
#include "Tallik/Widgets/Overlay/ContextMenu.h"
#include "Tallik/Widgets/Controls/MouseListener.h"

#include <QMouseEvent>
#include <QPointingDevice>

#include <vector>

using namespace Tallik::Widgets;

namespace {

class MouseListenerTest : public Kit::KitFixture {
protected:
    QWidget* area(QWidget* parent, QRect r, const char* name)
    {
        auto* w = new QWidget(parent);
        w->setObjectName(name);
        w->setGeometry(r);
        w->show();
        return w;
    }
    // A mouse event from a given device, sent through the application.
    void send(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held,
              const QPointingDevice* device = QPointingDevice::primaryPointingDevice())
    {
        // A QMouseEvent names the button that changed and, apart from it, those held after the
        // change. So a move passes NoButton with the left held, and a release leaves the released
        // button out of the held ones.
        QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, held, Qt::NoModifier, device);
        QApplication::sendEvent(w, &e);
    }
};

// The limit is exclusive: 30 along either axis is still a click, and 31 is a drag. For (-5, 31)
// the vertical part is enough, and the sign does not matter.
TEST_F(MouseListenerTest, AMoveOfMoreThanThirtyIsADragAndDeliversNoClick)
{
    struct Case {
        int dx, dy;
        bool drag;
    } cases[] = {{30, 0, false}, {0, -30, false}, {31, 0, true}, {-5, 31, true}};
    QWidget* w = area(root(), {100, 100, 300, 300}, "target");
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        std::vector<std::string> got;
        MouseListener* l =
            MouseListener::attach(ctx(), w,
                                  {[&] { got.push_back("click"); }, nullptr, [&] { got.push_back("dragStart"); },
                                   [&] { got.push_back("dragEnd"); }});
        // Starting at (150, 150) in a 300 x 300 area keeps all the moves inside the widget.
        const QPoint from(150, 150), to = from + QPoint(c.dx, c.dy);
        send(w, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        send(w, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        if (c.drag) send(w, QEvent::MouseMove, to + QPoint(5, 5), Qt::NoButton, Qt::LeftButton); // no second start
        send(w, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
        // The whole sequence is compared, so a click after a drag or a second dragStart fails too.
        const std::vector<std::string> want =
            c.drag ? std::vector<std::string>{"dragStart", "dragEnd"} : std::vector<std::string>{"click"};
        EXPECT_EQ(got, want);
        // The release must clear the pressed buttons after a drag as well as after a click.
        EXPECT_EQ(l->state().buttons, 0);
        // The widget is reused, so the old listener has to go before the next one is attached, or
        // both would answer the next press.
        delete l;
        // Lets the click mask run out; without it the click of the first case would swallow that
        // of the second.
        clock().advance(50);
    }
}

// The inner region covers 150 to 249 in the root, so the click at (170, 180) is at (20, 30) within
// it. The callback must get the first pair, not the local one, and the outer region must hear
// nothing.
TEST_F(MouseListenerTest, OfNestedRegionsTheInnermostOpensTheOneMenu)
{
    QWidget* outer = area(root(), {100, 100, 300, 300}, "outer");
    QWidget* inner = area(outer, {50, 50, 100, 100}, "inner");
    std::vector<std::string> got;
    QPointF at;
    ContextMenu::region(ctx(), outer, [&](QPointF) { got.push_back("outer"); });
    ContextMenu::region(ctx(), inner, [&](QPointF p) {
        got.push_back("inner");
        at = p;
    });
    click({170, 180}, Qt::RightButton);
    EXPECT_EQ(got, std::vector<std::string>{"inner"});
    EXPECT_EQ(at, QPointF(170, 180)) << "window coordinates";
}

TEST_F(MouseListenerTest, ARightClickIsTakenOnRelease)
{
    QWidget* w = area(root(), {0, 0, 100, 100}, "target");
    int menus = 0;
    ContextMenu::region(ctx(), w, [&](QPointF) { ++menus; });
    QTest::mousePress(w, Qt::RightButton, {}, {10, 10});
    EXPECT_EQ(menus, 0);
    QTest::mouseRelease(w, Qt::RightButton, {}, {10, 10});
    EXPECT_EQ(menus, 1);
}

// The mask is shared between listeners and its end is exclusive: a click 49 ms after the one on a
// is dropped, one at 50 ms is delivered.
TEST_F(MouseListenerTest, WithinFiftyMillisecondsOfAClickNoOtherListenerDeliversOne)
{
    struct Case {
        uint64_t afterMs;
        bool delivered;
    } cases[] = {{0, false}, {49, false}, {50, true}};
    QWidget* a = area(root(), {0, 0, 100, 100}, "a");
    QWidget* b = area(root(), {200, 0, 100, 100}, "b");
    int clicksA = 0, clicksB = 0;
    MouseListener::attach(ctx(), a, {[&] { ++clicksA; }, nullptr, nullptr, nullptr});
    MouseListener::attach(ctx(), b, {[&] { ++clicksB; }, nullptr, nullptr, nullptr});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.afterMs);
        // Moves past the mask left by the previous round, so that the click on a is delivered in
        // each case.
        clock().advance(100);
        clicksA = clicksB = 0;
        clickOn(a);
        clock().advance(c.afterMs);
        clickOn(b);
        EXPECT_EQ(clicksA, 1);
        EXPECT_EQ(clicksB, c.delivered ? 1 : 0);
    }
}

TEST_F(MouseListenerTest, TouchAndTwoButtonPressesDeliverNothing)
{
    QWidget* w = area(root(), {0, 0, 100, 100}, "target");
    int clicks = 0, menus = 0;
    MouseListener::attach(ctx(), w, {[&] { ++clicks; }, [&](QPointF) { ++menus; }, nullptr, nullptr});
    // The new device belongs to the caller. Passing it in the event is what makes an otherwise
    // ordinary left press count as touch.
    std::unique_ptr<QPointingDevice> touch(QTest::createTouchDevice());
    send(w, QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton, Qt::LeftButton, touch.get());
    send(w, QEvent::MouseButtonRelease, {10, 10}, Qt::LeftButton, Qt::NoButton, touch.get());

    // The left button goes down while the right is already held. The two releases that follow must
    // yield neither a click nor a menu.
    send(w, QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton, Qt::LeftButton | Qt::RightButton);
    send(w, QEvent::MouseButtonRelease, {10, 10}, Qt::LeftButton, Qt::RightButton);
    send(w, QEvent::MouseButtonRelease, {10, 10}, Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(menus, 0);
}

TEST_F(MouseListenerTest, AnOwnedPointerStateOutlivesItsListener)
{
    QWidget* w = area(root(), {0, 0, 100, 100}, "target");
    auto state = std::make_shared<PointerState>();
    int clicks = 0;
    auto* first = MouseListener::attach(ctx(), w, {[&] { ++clicks; }, nullptr, nullptr, nullptr}, state);
    QTest::mousePress(w, Qt::LeftButton, {}, {10, 10});
    // The press is kept in the shared state, which the test still holds. The second listener finds
    // it there and completes the click on release; a count of 1 also shows that the click was not
    // delivered twice.
    delete first; // rebuilt mid-press
    MouseListener::attach(ctx(), w, {[&] { ++clicks; }, nullptr, nullptr, nullptr}, state);
    QTest::mouseRelease(w, Qt::LeftButton, {}, {10, 10});
    EXPECT_EQ(clicks, 1);
}

} // namespace
