// A link lost soon after its handshake continues the run of failures; one that stayed up long
// enough ends it, so the next redial goes at once again.
#include "DP/Net/RedialBackoff.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using DP::Net::RedialBackoff;
using namespace std::chrono_literals;

TEST(RedialBackoff, DelaysDoubleUpToTheMaximum)
{
    RedialBackoff b;
    std::vector<uint32_t> delays;
    for (int i = 0; i < 7; ++i) delays.push_back(b.onFailure());
    EXPECT_EQ(delays, (std::vector<uint32_t>{0, 250, 500, 1000, 2000, 4000, 4000}));
    EXPECT_EQ(b.failures(), 7u);
}

struct LinkedCase {
    std::chrono::milliseconds upFor;
    uint32_t failures; // after the loss
    uint32_t delayMs;
};

class RedialBackoffLinked : public ::testing::TestWithParam<LinkedCase> {};

TEST_P(RedialBackoffLinked, ALostLinkCountsByHowLongItStayedUp)
{
    const auto t0 = RedialBackoff::Clock::time_point{} + 1h;
    RedialBackoff b;
    for (int i = 0; i < 3; ++i) b.onFailure(t0); // 0, 250, 500
    b.onLinked(t0);
    EXPECT_TRUE(b.linked());
    EXPECT_EQ(b.onFailure(t0 + GetParam().upFor), GetParam().delayMs);
    EXPECT_EQ(b.failures(), GetParam().failures);
    EXPECT_FALSE(b.linked());
}

INSTANTIATE_TEST_SUITE_P(Cases, RedialBackoffLinked,
                         ::testing::Values(LinkedCase{0ms, 4, 1000}, // hello answered, then dropped
                                           LinkedCase{RedialBackoff::kStableLinkMs - 1ms, 4, 1000},
                                           LinkedCase{RedialBackoff::kStableLinkMs, 1, 0},
                                           LinkedCase{1h, 1, 0}));

} // namespace
