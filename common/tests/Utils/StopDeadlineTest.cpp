#include "Utils/StopDeadline.h"

#include <gtest/gtest.h>

namespace {

TEST(StopDeadline, WaitsKeepTheirLengthUntilTheStopStarts)
{
    Utils::StopDeadline d;
    EXPECT_FALSE(d.started());
    EXPECT_EQ(d.cap(3000, 50), 3000u);
}

// A stop of 2.5 s begun at 1000 ms: every wait gets what is left of it, never more than it asks.
TEST(StopDeadline, EachWaitGetsAtMostWhatIsLeft)
{
    Utils::StopDeadline d;
    d.start(2500, 1000);
    ASSERT_TRUE(d.started());
    struct Case {
        uint64_t want, now, expected;
    } cases[] = {
        {1000, 1000, 1000}, // the first wait fits
        {3000, 1000, 2500}, // a wait longer than the budget is cut to it
        {3000, 2000, 1500}, // a later wait gets the rest
        {500, 3200, 300},   // near the end
        {3000, 3500, 0},    // at the deadline
        {3000, 9000, 0},    // after it
        {0, 1200, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(d.cap(c.want, c.now), c.expected) << c.want << " at " << c.now;
}

TEST(StopDeadline, ASecondStartKeepsTheFirstDeadline)
{
    Utils::StopDeadline d;
    d.start(1000, 0);
    d.start(5000, 500);
    EXPECT_EQ(d.cap(9000, 500), 500u);
    d.reset();
    EXPECT_EQ(d.cap(9000, 500), 9000u);
    d.start(0, 100);
    EXPECT_EQ(d.cap(9000, 100), 0u);
}

} // namespace
