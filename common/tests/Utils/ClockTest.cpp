#include "Utils/Clock.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

// The clock starts near 0 with the process; the wall-clock time of that start is kept beside it.
TEST(Clock, StartsAtZeroWithTheWallClockTimeOfTheStart)
{
    const int64_t before = static_cast<int64_t>(std::time(nullptr));
    const uint64_t ms = Utils::monotonicMs();
    const int64_t after = static_cast<int64_t>(std::time(nullptr));
    EXPECT_LT(ms, 10u * 60u * 1000u) << "read minutes after the start of a unit-test process";
    const int64_t start = Utils::startWallSeconds();
    EXPECT_LE(start, after);
    EXPECT_GE(start, before - static_cast<int64_t>(ms / 1000u) - 1);
}

} // namespace
