#include "Tallik/Chat/HistoryCore/ChatScrollPositionThumbHold.h"

#include "TKD/ManualScheduler.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace Tallik::Chat::History;

// A held thumb over a position whose frames follow the manual clock.
class ThumbHoldTest : public ::testing::Test {
protected:
    ThumbHoldTest() : position(nullptr, {}), hold(clock, position)
    {
        position.applyViewportDimension(600);
        position.applyContentDimensions(0, 10000);
    }
    // Moves the clock by ms, ticking the position's frames every 16 ms on the way.
    void advance(int ms)
    {
        for (int t = 0; t < ms; t += 16) {
            clock.advance(std::min(16, ms - t));
            if (position.isAnimating()) position.tick(clock.now() / 1000.0);
        }
    }
    // The thumb drag moved the list to offset.
    void dragTo(double offset)
    {
        position.jumpTo(offset);
        hold.pressUpdate();
    }

    TKD::ManualScheduler clock;
    ChatScrollPosition position;
    ChatScrollPositionThumbHold hold;
};

TEST_F(ThumbHoldTest, InTheLowerHalfTheListReturnsToTheDraggedOffset)
{
    dragTo(3000);
    EXPECT_TRUE(hold.timerActive());
    // A rotation shifted the list silently.
    position.setPixelsSilently(2200);
    advance(359);
    EXPECT_EQ(position.pixels(), 2200) << "nothing before the tick";
    advance(1 + 180 + 32);
    EXPECT_EQ(position.pixels(), 3000);
    EXPECT_EQ(hold.dragTarget(), 3000);
}

TEST_F(ThumbHoldTest, InTheUpperHalfItKeepsTheThumbsDistanceFromTheEnd)
{
    dragTo(8000);
    EXPECT_EQ(hold.dragExtent(), 10000) << "each drag update records the range's end";
    position.setPixelsSilently(7300);
    advance(360 + 200);
    EXPECT_EQ(position.pixels(), 8000) << "the first tick after a drag returns to the drag, not to the end";
    // The range grew by 1500 at the oldest end: the thumb keeps its 2000 px from the end.
    position.applyContentDimensions(0, 11500);
    position.setPixelsSilently(8100);
    advance(360 + 200);
    EXPECT_EQ(position.pixels(), 9500);
    EXPECT_EQ(hold.dragTarget(), 9500);
    EXPECT_EQ(hold.dragExtent(), 11500);
}

TEST_F(ThumbHoldTest, AListWhereTheDragPutItIsLeftAlone)
{
    dragTo(4000);
    advance(2000);
    EXPECT_EQ(position.pixels(), 4000);
    EXPECT_FALSE(position.isAnimating());
}

TEST_F(ThumbHoldTest, ReleasingTheThumbStopsTheChecks)
{
    dragTo(3000);
    hold.pressEnd();
    EXPECT_FALSE(hold.timerActive());
    position.setPixelsSilently(2000);
    advance(1000);
    EXPECT_EQ(position.pixels(), 2000);
    EXPECT_EQ(clock.active(), 0u);
}

} // namespace
