/*
 * Checks the history's scrollbar: when its thumb shows and fades, how long it is and where it
 * stands, its colour, and how drags, holds and track presses move the list. Time comes from two
 * separate sources: clock() fires timers, such as the wait before a fade, while driver carries
 * animations, such as the fade itself, so a test has to step the right one, often both in turn.
 * geometryNow() gives a snapshot, which has to be taken again once the position has moved.
 */
#include "Tallik/Chat/History/ChatScrollBehavior.h"
#include "Tallik/Chat/History/ChatScrollbar.h"

#include "HistoryFixture.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace ChatHistoryTest;

class ScrollbarTest : public HistoryFixture {
protected:
    ChatScrollbar& bar() { return *view->scrollbar(); }
    // Runs what the turn queued and the layouts it asked for, without moving the clock.
    void turn()
    {
        // settle() would step the clock by 10 ms until no extra timer is left and so use up the
        // fade delay under test. Here the first advance(0) runs what is already queued, and the
        // second runs what the layout queued in its turn.
        clock().advance(0);
        view->layoutNow();
        clock().advance(0);
    }
};

TEST_F(ScrollbarTest, TheThumbShowsWhileScrollingAndFadesOutAfterwards)
{
    open(1000);
    EXPECT_EQ(bar().fadeOpacity(), 0);
    wheel(120);
    turn();
    // An animation joins the timer one frame after it starts.
    driver->advanceBy(ChatScrollbar::kFadeMs + TestAnimationDriver::kFrameMs);
    EXPECT_EQ(bar().fadeOpacity(), 1);
    // One millisecond short of the delay the timer has not fired, so the 100 ms of animation time
    // after it find no fade to carry.
    clock().advance(ChatScrollbar::kTimeToFadeMs - 1);
    driver->advanceBy(100);
    EXPECT_EQ(bar().fadeOpacity(), 1) << "shown until 600 ms after the scroll";
    clock().advance(1);
    driver->advanceBy(ChatScrollbar::kFadeMs / 2);
    EXPECT_GT(bar().fadeOpacity(), 0);
    EXPECT_LT(bar().fadeOpacity(), 1);
    driver->advanceBy(ChatScrollbar::kFadeMs / 2 + 2 * TestAnimationDriver::kFrameMs);
    EXPECT_EQ(bar().fadeOpacity(), 0);
}

// The pointer resting over the strip does not keep the thumb: it fades 600 ms after the scroll ends
// like any other, and a move over the strip brings it back.
TEST_F(ScrollbarTest, AHoveredThumbFadesAfterTheScrollAndAMoveShowsItAgain)
{
    open(1000);
    bar().handleHover(true);
    wheel(120);
    turn();
    driver->advanceBy(ChatScrollbar::kFadeMs + TestAnimationDriver::kFrameMs);
    ASSERT_EQ(bar().fadeOpacity(), 1);
    // The timer runs out although the hover set above was never taken back.
    clock().advance(ChatScrollbar::kTimeToFadeMs);
    driver->advanceBy(ChatScrollbar::kFadeMs + 2 * TestAnimationDriver::kFrameMs);
    EXPECT_EQ(bar().fadeOpacity(), 0);
    EXPECT_TRUE(bar().hoverActive());
    grab(*view, "ChatHistory_hoveredThumbFaded");
    // Hover is already true here, so a repeated true has to count as a move and not be dropped as
    // no change.
    bar().handleHover(true);
    driver->advanceBy(ChatScrollbar::kFadeMs + 2 * TestAnimationDriver::kFrameMs);
    EXPECT_EQ(bar().fadeOpacity(), 1);
    grab(*view, "ChatHistory_hoveredThumbShownAgain");
}

TEST_F(ScrollbarTest, AShortHistoryHasNoThumb)
{
    // Three rows of at most 149 px make 447 px at most, less than the 600 px viewport, so there is
    // no range to scroll.
    open(3);
    wheel(120);
    turn();
    driver->advanceBy(ChatScrollbar::kFadeMs);
    EXPECT_FALSE(bar().geometryNow().scrollable());
    EXPECT_EQ(bar().fadeOpacity(), 0);
}

TEST_F(ScrollbarTest, TheThumbIsEightPixelsWideAtLeast48LongAndStartsAtTheBottom)
{
    open(1000);
    const auto g = bar().geometryNow();
    ASSERT_TRUE(g.scrollable());
    EXPECT_EQ(bar().width(), 12);
    // QRect::right() is the last pixel inside, 399 for a width of 400, hence the - 1;
    // QRectF::right() below is the edge itself and needs none.
    EXPECT_EQ(bar().geometry().right(), view->viewport()->width() - 1);
    const QRectF thumb = g.thumbRect();
    EXPECT_EQ(thumb.width(), 8);
    EXPECT_EQ(thumb.right(), 12 - 2);
    EXPECT_EQ(thumb.height(), 48) << "600 of about 11000 px would be 31";
    EXPECT_EQ(thumb.bottom(), 600) << "offset 0 is the newest message, at the bottom";
    // Half way up the range, half way up the track.
    view->position()->jumpTo(g.maxScrollExtent / 2);
    // The 48 px thumb has 600 - 48 = 552 px of travel; half of that puts its top at 276 and its
    // centre at 300.
    EXPECT_NEAR(bar().geometryNow().thumbRect().center().y(), 300, 1e-9);
}

// Past an end the thumb shrinks with the content left in view: 48 at the end, down to 18 once a fifth
// of the viewport lies past it.
TEST(ChatScrollbarGeometryTest, TheThumbShrinksWhileThePositionIsPastAnEnd)
{
    struct Case {
        double pixels;
        double length;
    };
    // The lengths follow 48 * (1 - 5 * past / 600) with a floor of 18. At -30 that is 48 * 0.75 =
    // 36; -60 and 100060 both lie 60 px past an end and give 24; at -120 it comes to 0 and the
    // floor holds. Inside the range the plain share, 600 of 100600 px, would be under 4 px, so the
    // minimum of 48 applies.
    const Case cases[] = {{0, 48},   {50000, 48}, {100000, 48}, {-30, 36},
                          {-60, 24}, {-120, 18},  {-600, 18},   {100060, 24}};
    for (const Case& c : cases) {
        const ChatScrollbarGeometry g{.width = 12,
                                      .height = 600,
                                      .minScrollExtent = 0,
                                      .maxScrollExtent = 100000,
                                      .viewport = 600,
                                      .pixels = c.pixels};
        EXPECT_NEAR(g.thumbLength(), c.length, 1e-9) << "pixels " << c.pixels;
    }
}

// The scrollbar that the behaviour builds is the history's: the view's own is one, and another
// viewport gets one along its right edge that follows the same position.
TEST_F(ScrollbarTest, TheBehaviourPutsTheScrollbarAlongTheViewportsRightEdge)
{
    open(1000);
    EXPECT_EQ(bar().parentWidget(), view->viewport());
    // Owns the bar built below as its child and destroys it when the test body ends, before
    // TearDown() drops the view whose position the bar follows.
    QWidget other;
    other.resize(300, 400);
    ChatScrollbar* built = ChatScrollBehavior::buildScrollbar(ctx(), *view->position(), &other);
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->parentWidget(), &other);
    // The parent is never shown, so isVisible() would be false in either case; isHidden() tells
    // the bar's own state.
    EXPECT_FALSE(built->isHidden());
    EXPECT_EQ(built->geometry(), QRect(300 - ChatScrollbar::kWidth, 0, ChatScrollbar::kWidth, 400));
    view->position()->jumpTo(view->position()->maxScrollExtent().value_or(0) / 2);
    EXPECT_EQ(built->geometryNow().pixels, view->position()->pixels());
}

TEST_F(ScrollbarTest, TheThumbsColourFollowsHoverAndHold)
{
    open(1000);
    // One step of an 8-bit alpha: 0.1 * 255 is 25.5, which such a channel can't hold exactly.
    constexpr double kByte = 1.0 / 255;
    EXPECT_NEAR(bar().thumbColor().alphaF(), 0.1, kByte);
    bar().handleHover(true);
    driver->advanceBy(ChatScrollbar::kFadeMs + 16);
    EXPECT_NEAR(bar().thumbColor().alphaF(), 0.5, kByte);
    EXPECT_EQ(bar().fadeOpacity(), 1) << "hovering shows the thumb";
    const QPointF onThumb = bar().geometryNow().thumbRect().center();
    bar().handleThumbPressStart(onThumb);
    EXPECT_TRUE(bar().dragActive());
    // No animation time has passed since the press, so the held colour has to apply at once,
    // unlike the hover colour.
    EXPECT_NEAR(bar().thumbColor().alphaF(), 0.6, kByte);
    grab(*view, "ChatHistory_scrollbarHeld");
    bar().handleThumbPressEnd(onThumb, 0);
    bar().handleHover(false);
    driver->advanceBy(ChatScrollbar::kHoverMs + 16);
    EXPECT_NEAR(bar().thumbColor().alphaF(), 0.1, kByte);
}

TEST_F(ScrollbarTest, DraggingTheThumbMovesTheListAndTheHoldBringsItBackAfterACorrection)
{
    open(1000);
    // A faded bar ignores presses, so the scroll has to show the thumb before it can be grabbed.
    wheel(120);
    turn();
    driver->advanceBy(ChatScrollbar::kFadeMs);
    const QPoint onThumb = bar().geometryNow().thumbRect().center().toPoint();
    QTest::mousePress(&bar(), Qt::LeftButton, {}, onThumb);
    ASSERT_TRUE(bar().dragActive());
    QTest::mouseMove(&bar(), onThumb - QPoint(0, 100));
    turn();
    const double dragged = view->position()->pixels();
    EXPECT_GT(dragged, 1000) << "the thumb went up: older messages";
    EXPECT_EQ(bar().hold().dragTarget(), dragged);
    // A rotation shifts the list under the held thumb.
    controller->fixPosition(-300);
    // The hold notices the shift on its periodic timer, which the clock fires; the way back is an
    // animation, which the driver then has to carry.
    clock().advance(ChatScrollPositionThumbHold::kPeriodMs);
    driver->advanceBy(ChatScrollPositionThumbHold::kAnimationMs + 32);
    EXPECT_EQ(view->position()->pixels(), dragged);
    QTest::mouseRelease(&bar(), Qt::LeftButton, {}, onThumb - QPoint(0, 100));
    EXPECT_FALSE(bar().dragActive());
    // A timer left running would keep the clock's count above baseTimers, and settle() would run
    // out of steps.
    EXPECT_FALSE(bar().hold().timerActive());
}

// Holding the thumb drags the position, so it stops a fling at once; letting it go does not fling.
TEST_F(ScrollbarTest, HoldingTheThumbStopsAFling)
{
    open(1000);
    view->position()->goBallistic(3000);
    driver->advanceBy(ChatScrollbar::kFadeMs);
    ASSERT_TRUE(view->position()->isAnimating());
    // Read after the frames above, since the fling has been moving the thumb.
    const QPoint onThumb = bar().geometryNow().thumbRect().center().toPoint();
    QTest::mousePress(&bar(), Qt::LeftButton, {}, onThumb);
    ASSERT_TRUE(bar().dragActive());
    EXPECT_FALSE(view->position()->isAnimating());
    EXPECT_TRUE(view->position()->isScrolling()) << "the held thumb drags";
    const double held = view->position()->pixels();
    driver->advanceBy(500);
    EXPECT_EQ(view->position()->pixels(), held);
    grab(*view, "ChatHistory_thumbHeldInFling");
    QTest::mouseRelease(&bar(), Qt::LeftButton, {}, onThumb);
    EXPECT_FALSE(view->position()->isScrolling());
    driver->advanceBy(100);
    EXPECT_EQ(view->position()->pixels(), held);
}

TEST_F(ScrollbarTest, APressOnTheTrackPagesTowardIt)
{
    open(1000);
    bar().handleHover(true);
    driver->advanceBy(ChatScrollbar::kFadeMs);
    // At offset 0 the thumb covers 552 to 600, so y = 100 is on the track above it and the page
    // goes toward older messages.
    QTest::mousePress(&bar(), Qt::LeftButton, {}, QPoint(6, 100));
    driver->advanceBy(ChatScrollbar::kTrackPageMs + 32);
    // One page is 0.8 of the viewport, 480 px.
    EXPECT_EQ(view->position()->pixels(), 0.8 * 600);
}

TEST_F(ScrollbarTest, AFadedScrollbarLetsPressesThrough)
{
    open(1000);
    ASSERT_EQ(bar().fadeOpacity(), 0);
    // This point lies where the thumb would be, so a shown bar would start a drag here.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(6, 590), bar().mapToGlobal(QPointF(6, 590)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&bar(), &press);
    EXPECT_FALSE(bar().dragActive());
    EXPECT_FALSE(view->position()->isAnimating()) << "no page either";
    EXPECT_EQ(view->position()->pixels(), 0);
}

} // namespace
