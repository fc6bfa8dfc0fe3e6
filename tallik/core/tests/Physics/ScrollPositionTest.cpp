/*
 * Drives a ChatScrollPosition and its ChatHistoryScrollController by hand, without a view and on a
 * clock that the tests advance themselves. Flings, springs, animations, wheel steps and drags move
 * the position, and the controller follows it. Corrections go the other way, from the controller
 * to the position and on to the running fling, which then continues from the shifted place. A
 * fling needs the content range to be known first, and a running motion advances only through
 * tick.
 */
#include "Tallik/Chat/HistoryCore/ChatScrollPosition.h"

#include "Tallik/Chat/HistoryCore/ChatHistoryScrollController.h"
#include "Tallik/Chat/HistoryCore/FrictionSimulation.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace Tallik::Chat::History;

constexpr double kFrame = 1.0 / 60;

// A position on a controller, with a range and a frame clock.
class ScrollPositionTest : public ::testing::Test {
protected:
    ScrollPositionTest() : position(&controller, [this] { ++changes; })
    {
        position.applyViewportDimension(600);
        position.applyContentDimensions(0, 20000);
    }
    // Runs frames until the position rests (or n frames); the frames' pixels.
    std::vector<double> frames(int n = 10000)
    {
        std::vector<double> seen;
        // The clock moves on after the tick, so the first frame of a new motion has no time
        // elapsed and shows its starting place. The bound n ends the loop if a motion never rests.
        for (int i = 0; i < n && position.isAnimating(); ++i) {
            position.tick(now);
            now += kFrame;
            seen.push_back(position.pixels());
        }
        return seen;
    }

    // Declared before the position, which is given its address, so it is built first and destroyed
    // last.
    ChatHistoryScrollController controller;
    ChatScrollPosition position;
    int changes = 0;
    // Not zero, so a motion has to count its time from its own first tick.
    double now = 100;
};

TEST_F(ScrollPositionTest, AttachesToItsControllerAtTheJumpOffset)
{
    ChatHistoryScrollController c;
    // No position exists yet; the controller keeps 340 and the position built next starts there.
    c.jumpTo(340);
    ChatScrollPosition p(&c, {});
    EXPECT_EQ(p.pixels(), 340);
    EXPECT_EQ(c.position(), &p);
    p.dispose();
    EXPECT_EQ(c.position(), nullptr);
    EXPECT_EQ(p.historyController, nullptr);
}

TEST_F(ScrollPositionTest, ASlowFlingInsideTheRangeLeavesThePositionIdle)
{
    position.setPixels(1000);
    // Half the tolerance counts as standing still, and at 1000 the list is inside its range, so no
    // spring is needed either.
    position.goBallistic(position.tolerance.velocity / 2);
    EXPECT_FALSE(position.isAnimating());
    EXPECT_EQ(controller.activity(), nullptr);
}

TEST_F(ScrollPositionTest, NoFlingBeforeTheRangeIsKnown)
{
    ChatScrollPosition p(nullptr, {});
    p.goBallistic(3000);
    EXPECT_FALSE(p.isAnimating());
}

TEST_F(ScrollPositionTest, AFlingFollowsTheFrictionAndComesToRest)
{
    position.setPixels(1000);
    position.goBallistic(3000);
    ASSERT_TRUE(position.activity());
    EXPECT_EQ(controller.activity(), position.activity());
    FrictionSimulation f(0.135, 1000, 3000, position.tolerance, 1400);
    const auto seen = frames();
    ASSERT_GT(seen.size(), 10u);
    // Frame i is compared at i frames of elapsed time. The last frame is left out, since the end
    // of the fling is only required to lie within 1 px of the simulation's end.
    for (size_t i = 0; i + 1 < seen.size(); ++i) EXPECT_NEAR(seen[i], f.x(i * kFrame), 1e-6) << i;
    EXPECT_NEAR(position.pixels(), f.finalX(), 1.0);
    EXPECT_FALSE(position.isAnimating());
    EXPECT_EQ(controller.activity(), nullptr) << "the ended fling left the controller";
}

TEST_F(ScrollPositionTest, TheControllersCorrectionsDuringAFlingMoveNothingOnScreen)
{
    // The same fling twice; the second one's list is shifted by a rotation after 10 frames.
    auto run = [&](bool rotate) {
        // Both runs start from the same place and speed. The clock goes on between them, which
        // does not matter because each fling counts from its first tick.
        position.goIdle();
        position.jumpTo(5000);
        position.goBallistic(2500);
        std::vector<double> seen;
        for (int i = 0; i < 30; ++i) {
            if (rotate && i == 10) {
                // Items of 700 px left the window's bottom: the offset drops by their height.
                const double before = position.pixels();
                EXPECT_EQ(controller.fixPosition(-700), before - 700);
                EXPECT_EQ(position.activity()->offsetCorrection, -700);
            }
            position.tick(now);
            now += kFrame;
            seen.push_back(position.pixels());
        }
        return seen;
    };
    const auto plain = run(false);
    const auto rotated = run(true);
    for (int i = 0; i < 10; ++i) EXPECT_DOUBLE_EQ(rotated[i], plain[i]);
    // The correction shifts the whole curve and leaves its speed alone, so each later frame is
    // exactly 700 lower than in the plain run.
    for (int i = 10; i < 30; ++i) EXPECT_NEAR(rotated[i], plain[i] - 700, 1e-9) << i;
}

TEST_F(ScrollPositionTest, FixPositionToHandsItsShiftToTheFling)
{
    position.jumpTo(5000);
    position.goBallistic(2500);
    frames(5);
    const double at = position.pixels();
    controller.fixPositionTo(at + 120);
    ASSERT_TRUE(position.activity());
    EXPECT_EQ(position.activity()->offsetCorrection, 120);
    position.tick(now);
    EXPECT_GT(position.pixels(), at + 120) << "the fling goes on from the shifted place";
    // Five frames were ticked at 0 to 4 frames of elapsed time, so this tick falls at 5. The
    // simulation knows nothing of the correction, so the 120 is taken off before comparing.
    EXPECT_NEAR(position.pixels() - 120, position.activity()->simulation().x(5 * kFrame), 1e-6);
}

TEST_F(ScrollPositionTest, AFlingStopsAtTheEndOfTheRange)
{
    position.applyContentDimensions(0, 1500);
    position.setPixels(1200);
    position.goBallistic(4000);
    frames();
    EXPECT_EQ(position.pixels(), 1500);
    EXPECT_FALSE(position.isAnimating());
}

TEST_F(ScrollPositionTest, AFlingRestartsWithItsVelocityWhenTheRangeChanges)
{
    position.setPixels(1000);
    position.goBallistic(3000);
    frames(5);
    ChatBallisticScrollActivity* first = position.activity();
    first->addOffsetCorrection(50);
    // Read before the range changes, because the restart replaces this activity; afterwards the
    // pointer is only compared.
    const double v = first->velocity();
    const double at = position.pixels();
    position.applyContentDimensions(0, 30000);
    ChatBallisticScrollActivity* second = position.activity();
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_EQ(controller.activity(), second);
    // The new simulation starts at the list's current pixels, so a correction of 50 carried over
    // would move the list by 50 on the first tick.
    EXPECT_EQ(second->offsetCorrection, 0);
    EXPECT_EQ(second->simulation().velocity, v);
    EXPECT_EQ(second->simulation().trailingExtent, 30000);
    position.tick(now);
    EXPECT_DOUBLE_EQ(position.pixels(), at) << "the new fling starts where the list is";
}

TEST_F(ScrollPositionTest, APositionLeftPastTheEndSpringsBack)
{
    position.applyContentDimensions(0, 1500);
    // jumpTo does not clamp to the range: the list really stands at 1900, and the spring starts
    // from there.
    position.jumpTo(1900);
    ASSERT_TRUE(position.isAnimating());
    EXPECT_EQ(position.activity()->simulation().springSimulation->end(), 1500);
    const auto seen = frames();
    // The spring must come to the end from above without swinging past it into the range.
    for (double x : seen) EXPECT_GE(x, 1500);
    EXPECT_EQ(position.pixels(), 1500);
}

TEST_F(ScrollPositionTest, WheelStepsStopAtTheEnds)
{
    position.applyContentDimensions(0, 1000);
    position.pointerScroll(120);
    EXPECT_EQ(position.pixels(), 120);
    // The step would lead to 5120 and is cut to the end at 1000, at once and without an animation;
    // the step back is cut to 0 in the same way.
    position.pointerScroll(5000);
    EXPECT_EQ(position.pixels(), 1000);
    position.pointerScroll(-3000);
    EXPECT_EQ(position.pixels(), 0);
    EXPECT_FALSE(position.isAnimating());
    EXPECT_EQ(controller.lastOffset(), 0) << "the controller heard every move";
}

TEST_F(ScrollPositionTest, ADragReleasedFastFlingsAndOneReleasedSlowStops)
{
    position.dragStart();
    position.dragUpdate(300);
    EXPECT_EQ(position.pixels(), 300);
    // One below the minimum is still too slow for a fling, so the list stays at 300.
    position.dragEnd(ChatScrollPosition::kMinFlingVelocity - 1);
    EXPECT_FALSE(position.isAnimating());
    position.dragUpdate(100);
    // Far above the maximum, so the fling starts with the capped velocity.
    position.dragEnd(1e6);
    ASSERT_TRUE(position.activity());
    EXPECT_EQ(position.activity()->simulation().velocity, ChatScrollPosition::kMaxFlingVelocity);
    EXPECT_TRUE(position.shouldIgnorePointer()) << "a fling out of a drag ignores the pointer";
}

TEST_F(ScrollPositionTest, AnAnimationEasesOutToItsTarget)
{
    position.animateTo(1000, 250);
    ASSERT_TRUE(position.isAnimating());
    // The first tick sets the animation's starting time, so nothing has moved yet. The duration is
    // in milliseconds and the clock in seconds: half of 250 is 0.125.
    position.tick(now);
    EXPECT_EQ(position.pixels(), 0);
    position.tick(now + 0.125);
    EXPECT_GT(position.pixels(), 500) << "ease-out is past half way at half time";
    position.tick(now + 0.25);
    EXPECT_EQ(position.pixels(), 1000);
    EXPECT_FALSE(position.isAnimating());
}

TEST_F(ScrollPositionTest, AResizedRangeKeepsARestingPositionInside)
{
    position.setPixels(1800);
    // The new range ends below the resting position, which is put at 1200 within this call, with
    // no frames run.
    position.applyContentDimensions(0, 1200);
    EXPECT_EQ(position.pixels(), 1200);
}

} // namespace
