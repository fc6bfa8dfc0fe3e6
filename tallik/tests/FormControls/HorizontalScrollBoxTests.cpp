#include "FormControlsFixture.h"
#include "Tallik/Widgets/Lists/HorizontalScrollBox.h"
#include "Tallik/Widgets/Lists/RowScrollController.h"
#include "Tallik/Widgets/Controls/ScrollButton.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <memory>

using namespace Tallik::Widgets;
using Side = HorizontalScrollBox::Side;

TEST(HorizontalScrollBoxTargets, ButtonsStepAViewportSnappedToItems)
{
    const struct {
        Side side;
        double offset, viewport, item, max;
        double target;
    } cases[] = {
        {Side::right, 0, 800, 390, 2000, 390},    // 800 - 97.5 = 702.5, down to 390
        {Side::left, 780, 800, 390, 2000, 0},     // -20, hence 0
        {Side::left, 1500, 800, 390, 2000, 1170}, // 700 + 487.5 = 1187.5, down to 1170
        {Side::right, 1500, 800, 390, 2000, 2000},
        {Side::right, 100, 500, 390, 2000, 600}, // not wider than 1.5 items: exactly one viewport
        {Side::left, 700, 500, 390, 2000, 200},
        {Side::left, 300, 500, 390, 2000, 0},
        {Side::right, 1800, 500, 390, 2000, 2000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.side == Side::left ? "left " : "right ") << c.offset);
        EXPECT_DOUBLE_EQ(HorizontalScrollBox::buttonTarget(c.side, c.offset, c.viewport, c.item, c.max), c.target);
    }
}

class ScrollBoxTest : public FormControlsFixture {
protected:
    // count items of 100 x 80 in a box 400 wide.
    void make(int count, int width = 400)
    {
        box.reset();
        controller = std::make_unique<RowScrollController>(ctx());
        HorizontalScrollBox::Config config;
        config.itemWidth = 100;
        config.height = 80;
        config.itemCount = count;
        config.itemBuilder = [](int) {
            auto* w = new QWidget;
            w->setFixedSize(100, 80);
            return w;
        };
        box = std::make_unique<HorizontalScrollBox>(ctx(), *controller, config);
        box->resize(width, 80);
        box->show();
        QCoreApplication::processEvents();
    }
    void settle() { clock().advance(HorizontalScrollBox::kAnimationMs + 2 * RowScrollController::kStepMs); }
    int offset() const { return controller->offset(); }
    void wheelDown(int notches, ulong timestamp)
    {
        QWidget* viewport = box->list()->viewport();
        QWheelEvent e(QPointF(10, 10), viewport->mapToGlobal(QPointF(10, 10)), {}, QPoint(0, -120 * notches),
                      Qt::NoButton, {}, Qt::NoScrollPhase, false);
        e.setTimestamp(timestamp);
        QCoreApplication::sendEvent(viewport, &e);
    }
    std::pair<bool, bool> buttons() const { return {box->leftButton()->isVisible(), box->rightButton()->isVisible()}; }

    std::unique_ptr<RowScrollController> controller;
    std::unique_ptr<HorizontalScrollBox> box;
};

TEST_F(ScrollBoxTest, ButtonsShowOnlyOnASideWithHiddenContent)
{
    make(3);
    EXPECT_EQ(buttons(), std::make_pair(false, false)); // narrower than the viewport

    make(10);
    EXPECT_EQ(controller->maxScrollExtent(), 600);
    EXPECT_EQ(buttons(), std::make_pair(false, true));
    EXPECT_EQ(box->rightButton()->geometry(), QRect(364, 22, 36, 36));
    controller->jumpTo(250);
    EXPECT_EQ(buttons(), std::make_pair(true, true));
    EXPECT_EQ(box->leftButton()->geometry().topLeft(), QPoint(0, 22));
    controller->jumpTo(600);
    EXPECT_EQ(buttons(), std::make_pair(true, false));
}

TEST_F(ScrollBoxTest, TheButtonsAreLaidOutAgainOnlyWhenOneAppearsOrGoes)
{
    make(10);
    const int before = box->buttonRefreshes();
    controller->jumpTo(10);
    controller->jumpTo(20);
    controller->jumpTo(300);
    EXPECT_EQ(box->buttonRefreshes(), before + 1);
}

TEST_F(ScrollBoxTest, APressAnimatesToTheSnappedTarget)
{
    make(10);
    QTest::mouseClick(box->rightButton(), Qt::LeftButton);
    clock().advance(RowScrollController::kStepMs);
    EXPECT_GT(offset(), 0);
    EXPECT_LT(offset(), 300);
    settle();
    EXPECT_EQ(offset(), 300); // 400 - 25 = 375, down to 300
    QTest::mouseClick(box->leftButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(offset(), 0);
    EXPECT_EQ(buttons(), std::make_pair(false, true));
}

TEST_F(ScrollBoxTest, MovesFollowTheEaseCurve)
{
    make(10);
    // The ease starts slowly and is most of the way at half time: 0 -> 300 passes about 14 after
    // 16 ms, 127 after 64 ms and 244 after 128 ms.
    QTest::mouseClick(box->rightButton(), Qt::LeftButton);
    const struct {
        int steps;
        int offset;
    } frames[] = {{1, 14}, {3, 127}, {4, 244}};
    for (const auto& f : frames) {
        clock().advance(f.steps * RowScrollController::kStepMs);
        EXPECT_NEAR(offset(), f.offset, 1);
    }
    settle();
    EXPECT_EQ(offset(), 300);
    wheelDown(1, 5000); // the wheel's moves too: 300 -> 180
    clock().advance(RowScrollController::kStepMs);
    EXPECT_NEAR(offset(), 300 - 120 * 0.0472, 1);
    settle();
    EXPECT_EQ(offset(), 180);
}

TEST_F(ScrollBoxTest, QuickWheelNotchesAddUpAndAPauseStartsFromTheOffset)
{
    make(20); // max 1600
    // Wheel up (towards the user's far side) moves towards the end: one notch is an item and 20.
    wheelDown(-1, 1000);
    wheelDown(-1, 1100);
    settle();
    EXPECT_EQ(offset(), 240);
    wheelDown(-1, 1350); // 250 ms after the last: from the offset again
    settle();
    EXPECT_EQ(offset(), 360);
    wheelDown(1, 2000);
    settle();
    EXPECT_EQ(offset(), 240);
    wheelDown(5, 3000);
    settle();
    EXPECT_EQ(offset(), 0); // clamped to the start

    // A sideways trackpad swipe follows the fingers.
    QWidget* viewport = box->list()->viewport();
    QWheelEvent swipe(QPointF(10, 10), viewport->mapToGlobal(QPointF(10, 10)), QPoint(-75, 0), QPoint(-120, 0),
                      Qt::NoButton, {}, Qt::ScrollUpdate, false);
    QCoreApplication::sendEvent(viewport, &swipe);
    EXPECT_EQ(offset(), 75);
}

TEST_F(ScrollBoxTest, AKeyedListComesBackAtItsOffset)
{
    controller = std::make_unique<RowScrollController>(ctx());
    auto config = [] {
        HorizontalScrollBox::Config c;
        c.itemWidth = 100;
        c.height = 80;
        c.itemCount = 10;
        c.storageKey = "meetings";
        c.itemBuilder = [](int) {
            auto* w = new QWidget;
            w->setFixedSize(100, 80);
            return w;
        };
        return c;
    };
    box = std::make_unique<HorizontalScrollBox>(ctx(), *controller, config());
    box->resize(400, 80);
    box->show();
    QCoreApplication::processEvents();
    controller->jumpTo(420);
    box.reset();
    box = std::make_unique<HorizontalScrollBox>(ctx(), *controller, config());
    box->resize(400, 80);
    box->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(offset(), 420);
    EXPECT_EQ(buttons(), std::make_pair(true, true));
}

TEST_F(ScrollBoxTest, ASingleRowIsTheOneItemAndThePaddingNarrowsTheList)
{
    controller = std::make_unique<RowScrollController>(ctx());
    auto* row = new QWidget;
    row->setFixedSize(900, 98);
    HorizontalScrollBox::Config c;
    c.itemWidth = 390;
    c.height = 98;
    c.padding = 18;
    c.singleRow = row;
    box = std::make_unique<HorizontalScrollBox>(ctx(), *controller, c);
    box->resize(800, 98);
    box->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(box->list()->geometry(), QRect(18, 0, 764, 98));
    EXPECT_EQ(controller->maxScrollExtent(), 900 - 764);
    EXPECT_EQ(box->rightButton()->geometry().topLeft(), QPoint(764, 31));
    EXPECT_DOUBLE_EQ(box->viewportWidth(), 800);
}

TEST_F(ScrollBoxTest, TheMouseDragsTheListAndADragIsNoClickOfTheItem)
{
    box.reset();
    controller = std::make_unique<RowScrollController>(ctx());
    int clicks = 0;
    HorizontalScrollBox::Config c;
    c.itemWidth = 100;
    c.height = 80;
    c.itemCount = 10;
    c.itemBuilder = [&clicks](int) {
        auto* b = new QPushButton("item");
        b->setFixedSize(100, 80);
        QObject::connect(b, &QPushButton::clicked, [&clicks] { ++clicks; });
        return static_cast<QWidget*>(b);
    };
    box = std::make_unique<HorizontalScrollBox>(ctx(), *controller, c);
    box->resize(400, 80);
    box->show();
    QCoreApplication::processEvents();

    auto* item = qobject_cast<QPushButton*>(box->list()->widget()->findChildren<QPushButton*>().at(2));
    QTest::mouseClick(item, Qt::LeftButton, {}, QPoint(50, 40));
    EXPECT_EQ(clicks, 1);
    // A small wobble is still a click.
    QTest::mousePress(item, Qt::LeftButton, {}, QPoint(50, 40));
    QTest::mouseMove(item, QPoint(60, 40));
    QTest::mouseRelease(item, Qt::LeftButton, {}, QPoint(60, 40));
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(offset(), 0);

    // The pointer's place on the screen, while the item moves with the list under it.
    auto at = [&](int boxX) { return item->mapFromGlobal(box->mapToGlobal(QPoint(boxX, 40))); };
    QTest::mousePress(item, Qt::LeftButton, {}, at(290));
    for (int x = 280; x >= 210; x -= 10) QTest::mouseMove(item, at(x));
    EXPECT_FALSE(item->isDown());
    QTest::mouseRelease(item, Qt::LeftButton, {}, at(210));
    EXPECT_EQ(offset(), 80);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(buttons(), std::make_pair(true, true));

    // Dragging towards the start stops at it.
    QWidget* viewport = box->list()->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(10, 40));
    QTest::mouseMove(viewport, QPoint(200, 40));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(200, 40));
    EXPECT_EQ(offset(), 0);
}
