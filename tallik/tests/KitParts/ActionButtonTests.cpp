/*
 * Drives the kit's buttons with simulated mouse events and checks their callbacks, animations and
 * timers. Time is moved by clock().advance(), so a test reads as a timeline: the advances add up
 * from the last click or press, and the expected scale, fade or ripple is the value at that
 * moment. Scale and ink buttons without a callback have to stay still. The last test only writes
 * pictures.
 */
#include "KitFixture.h"
#include "Tallik/Widgets/Controls/ConfirmedActionButton.h"
#include "Tallik/Widgets/Controls/InkButton.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Controls/ScaleAnimationButton.h"
#include "Tallik/Widgets/Controls/ScrollButton.h"
#include "Tallik/Widgets/Overlay/TooltipOwner.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTest>

#include <cmath>

using namespace Tallik::Widgets;

using ActionButtons = KitFixture;

TEST_F(ActionButtons, ScaleButtonShrinksOnTapAndGrowsBackAfterwards)
{
    int taps = 0;
    ScaleAnimationButton b(ctx(), new QLabel("Call"), [&] { ++taps; });
    b.resize(80, 40);
    b.show();
    EXPECT_EQ(b.cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(&b, Qt::LeftButton);
    EXPECT_EQ(taps, 1);
    // The shrink is linear, 0.1 in 300 ms: after 144 ms it has done 0.048 and the scale is 0.952.
    // The callback has already run; it does not wait for the animation.
    clock().advance(144);
    EXPECT_NEAR(b.scale(), 1 - 0.1 * 144 / 300, 1e-9);
    clock().advance(156); // 300 ms after the tap the way back begins, from about 90 %
    EXPECT_NEAR(b.scale(), 0.9, 0.01);
    clock().advance(150);
    EXPECT_GT(b.scale(), 0.9);
    EXPECT_LT(b.scale(), 1.0);
    // This is 350 ms into the way back, which is over by then, so the scale is exactly 1 again.
    clock().advance(200);
    EXPECT_DOUBLE_EQ(b.scale(), 1.0);

    // A second tap before the reverse re-arms it: the content stays small 300 ms after the last tap.
    QTest::mouseClick(&b, Qt::LeftButton);
    clock().advance(200);
    QTest::mouseClick(&b, Qt::LeftButton);
    // This is 450 ms after the second tap but 250 after the third. A shrink restarted from full
    // size by the third tap would stand at about 0.917 here, so 0.9 shows that it went on from
    // where it was.
    clock().advance(250);
    EXPECT_DOUBLE_EQ(b.scale(), 0.9);
    clock().advance(400);
    EXPECT_DOUBLE_EQ(b.scale(), 1.0);
    EXPECT_EQ(taps, 3);
}

TEST_F(ActionButtons, ScaleButtonWithoutCallbackTakesNoClicks)
{
    ScaleAnimationButton b(ctx(), new QLabel("Static"), {});
    b.show();
    EXPECT_FALSE(b.isTappable());
    EXPECT_NE(b.cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(&b, Qt::LeftButton);
    clock().advance(100);
    EXPECT_DOUBLE_EQ(b.scale(), 1.0);
}

TEST_F(ActionButtons, ConfirmedButtonRunsOnceAndReturnsAfterTwoSeconds)
{
    const struct {
        bool round;
        QSize size;
    } cases[] = {{true, {36, 36}}, {false, {20, 20}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.round);
        int copies = 0;
        ConfirmedActionButton b(ctx(), {.onClick = [&] { ++copies; }, .round = c.round});
        b.show();
        EXPECT_EQ(b.size(), c.size);
        EXPECT_NE(childOf<TooltipOwner>(b), nullptr) << "the kit's hover tooltip";
        QTest::mouseClick(&b, Qt::LeftButton);
        QTest::mouseClick(&b, Qt::LeftButton);
        EXPECT_EQ(copies, 1) << "two quick clicks run the action once";
        EXPECT_TRUE(b.isConfirmed());
        // Timeline from the first click: fully faded in at 800 ms, a click at 1800 that does
        // nothing, no longer confirmed at 2000, faded out at 2800. Had the click at 1800 restarted
        // the two seconds, the button would still be confirmed at 2000.
        clock().advance(800);
        EXPECT_DOUBLE_EQ(b.fade(), 1.0);
        clock().advance(1000);
        QTest::mouseClick(&b, Qt::LeftButton); // does not prolong the confirmed look
        clock().advance(200);
        EXPECT_FALSE(b.isConfirmed());
        clock().advance(800);
        EXPECT_DOUBLE_EQ(b.fade(), 0.0);
        QTest::mouseClick(&b, Qt::LeftButton);
        EXPECT_EQ(copies, 2);
    }
}

// A button hidden while its timer runs (its tab left, a popup's page swapped) is still there: it
// comes back whole, and the copy button copies again.
TEST_F(ActionButtons, AHiddenButtonStillReturnsToItsRestingLook)
{
    int copies = 0;
    ConfirmedActionButton copy(ctx(), {.onClick = [&] { ++copies; }});
    ScaleAnimationButton scale(ctx(), new QLabel("Call"), [] {});
    scale.resize(80, 40);
    // The casts give the list one element type; from two different pointer types none could be
    // deduced. Each button is hidden right after its click, with its timer still pending.
    for (QWidget* w : {static_cast<QWidget*>(&copy), static_cast<QWidget*>(&scale)}) {
        w->show();
        QTest::mouseClick(w, Qt::LeftButton);
        w->hide();
    }
    clock().advance(2000);
    copy.show();
    scale.show();
    EXPECT_FALSE(copy.isConfirmed());
    EXPECT_DOUBLE_EQ(scale.scale(), 1.0);
    // The fade back gets its 800 ms before the next click; a button stuck in its confirmed look
    // would leave copies at 1.
    clock().advance(800);
    QTest::mouseClick(&copy, Qt::LeftButton);
    EXPECT_EQ(copies, 2);
}

TEST_F(ActionButtons, ConfirmedButtonGoneBeforeTheTimerChangesNothing)
{
    // The count is taken as a base, so timers that are not the button's do not matter. The button
    // dies with its two seconds pending and has to take its timers along; the advance at the end
    // would otherwise reach a deleted widget.
    const size_t timers = clock().active();
    {
        ConfirmedActionButton b(ctx(), {});
        b.show();
        QTest::mouseClick(&b, Qt::LeftButton);
        EXPECT_GT(clock().active(), timers);
    }
    EXPECT_EQ(clock().active(), timers);
    clock().advance(3000);
}

TEST_F(ActionButtons, ScrollButtonCirclesAndArrow)
{
    // 40 * 0.78 is 31.2, and centring it leaves (40 - 31.2) / 2 = 4.4 on each side. The arrow box
    // is 22.4 wide and centred as well.
    const QRectF inner = ScrollButton::innerCircle(40);
    EXPECT_NEAR(inner.width(), 40 * 0.78, 1e-9) << "limited to what the padding leaves";
    EXPECT_NEAR(inner.left(), 4.4, 1e-9);
    const QRectF arrow = ScrollButton::arrowBox(40);
    EXPECT_NEAR(arrow.width(), 40 * 0.56, 1e-9);
    EXPECT_EQ(arrow.center(), QPointF(20, 20));
    EXPECT_EQ(ScrollButton(ctx(), 40, true, {}).arrowAsset(), "assets/img/arrow-left.svg");
    EXPECT_EQ(ScrollButton(ctx(), 40, false, {}).arrowAsset(), "assets/img/arrow-right.svg");
}

TEST_F(ActionButtons, InkAndScrollButtonsRunTheirTap)
{
    int taps = 0;
    InkButton ink(ctx(), "Assign number", "assets/img/add.svg", [&] { ++taps; });
    ink.show();
    QTest::mouseClick(&ink, Qt::LeftButton);
    ScrollButton scroll(ctx(), 40, false, [&] { ++taps; });
    scroll.show();
    QTest::mouseClick(&scroll, Qt::LeftButton);
    EXPECT_EQ(taps, 2);
    EXPECT_FALSE(ink.isPressed());
}

TEST_F(ActionButtons, TheInkButtonsRippleSpreadsFromThePressAndFadesWhenLetGo)
{
    InkButton ink(ctx(), "Assign number", "assets/img/add.svg", [] {});
    ink.resize(240, 52);
    ink.show();
    EXPECT_EQ(ink.rippleRadius(), 0);
    QTest::mousePress(&ink, Qt::LeftButton, {}, QPoint(20, 26));
    EXPECT_EQ(ink.rippleCentre(), QPointF(20, 26));
    // 220 across and 26 up or down give about 221.5; the press is at mid height, so both right
    // corners are equally far.
    const double full = std::hypot(240 - 20, 52 - 26); // to the farthest corner
    clock().advance(InkButton::kSpreadMs / 2);
    EXPECT_GT(ink.rippleRadius(), 0);
    EXPECT_LT(ink.rippleRadius(), full);
    EXPECT_DOUBLE_EQ(ink.rippleOpacity(), 1);
    clock().advance(InkButton::kSpreadMs);
    EXPECT_NEAR(ink.rippleRadius(), full, 1e-9) << "held: the ripple covers the button";
    grab(ink, "ink_button_ripple");
    QTest::mouseRelease(&ink, Qt::LeftButton, {}, QPoint(20, 26));
    // The fade is sampled half way and again past its end, when opacity and radius are both back
    // at 0.
    clock().advance(InkButton::kFadeMs / 2);
    EXPECT_GT(ink.rippleOpacity(), 0);
    clock().advance(InkButton::kFadeMs);
    EXPECT_EQ(ink.rippleOpacity(), 0);
    EXPECT_EQ(ink.rippleRadius(), 0);

    InkButton inert(ctx(), "Assign number", "assets/img/add.svg", {});
    inert.resize(240, 52);
    inert.show();
    QTest::mousePress(&inert, Qt::LeftButton, {}, QPoint(20, 26));
    clock().advance(InkButton::kSpreadMs);
    EXPECT_EQ(inert.rippleRadius(), 0) << "no tap, no ripple";
    QTest::mouseRelease(&inert, Qt::LeftButton, {}, QPoint(20, 26));
}

TEST_F(ActionButtons, GrabsOfTheActionButtons)
{
    QWidget page;
    onWhite(page);
    page.resize(420, 84);
    auto* row = new QHBoxLayout(&page);
    row->setContentsMargins(12, 12, 12, 12);
    auto* copy = new ConfirmedActionButton(ctx(), {});
    auto* copied = new ConfirmedActionButton(ctx(), {});
    auto* bare = new ConfirmedActionButton(ctx(), {.size = 16,
                                                   .iconWidth = 16,
                                                   .iconHeight = 16,
                                                   .iconColor = QColor::fromRgba(KitColors::accent),
                                                   .round = false});
    row->addWidget(copy);
    row->addWidget(copied);
    row->addWidget(bare);
    row->addWidget(new ScrollButton(ctx(), 40, true, [] {}));
    row->addWidget(new ScrollButton(ctx(), 40, false, [] {}));
    row->addWidget(new InkButton(ctx(), "Assign number", "assets/img/add.svg", [] {}), 1);
    page.show();
    // Only this one is clicked; 800 ms later its fade is complete, so the picture shows the
    // resting and the confirmed look side by side.
    QTest::mouseClick(copied, Qt::LeftButton);
    clock().advance(800);
    grab(page, "action_buttons");
    grab2x(page, "action_buttons");
}
