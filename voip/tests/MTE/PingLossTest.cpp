// The ping loss window of the bridge's UDP channel: when a line turns lossy, and that it turns good
// again only once the loss is low (hysteresis), on ticks alone.
#include "MTE/P2B/PingLoss.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using qv::MTE::P2B::PingLoss;

// A line's window and the pings sent on it so far.
struct Line {
    PingLoss loss;
    long pings = 0;

    // Runs ticks with perTick pings sent each and lostShare of them unanswered, spread evenly;
    // the lossy state after every tick.
    std::vector<bool> run(int ticks, double lostShare, int perTick = 1)
    {
        std::vector<bool> states;
        const double kept = 1 - lostShare;
        for (int t = 0; t < ticks; ++t) {
            for (int p = 0; p < perTick; ++p, ++pings) {
                loss.sent();
                if (long(double(pings + 1) * kept) > long(double(pings) * kept)) loss.answered();
            }
            loss.tick();
            states.push_back(loss.lossy());
        }
        return states;
    }
};

int firstLossy(const std::vector<bool>& states)
{
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i]) return int(i);
    return -1;
}

TEST(PingLoss, ALineTurnsLossyOnlyWhenAFullEnoughWindowLosesEnough)
{
    struct Case {
        double lost;
        int perTick;
        bool lossy; // within 200 ticks
    } cases[] = {
        {0.0, 1, false}, {0.1, 1, false}, {0.19, 1, false}, {0.35, 1, false}, // a 10 % line: 19 % round trip
        {0.45, 1, true}, {0.51, 1, true}, {1.0, 1, true},                      // 30 % each way: 51 %
        {1.0, 2, true},
    };
    for (const Case& c : cases) {
        Line line;
        const auto states = line.run(200, c.lost, c.perTick);
        EXPECT_EQ(firstLossy(states) >= 0, c.lossy) << c.lost << " lost, " << c.perTick << " a tick";
        if (c.lossy) {
            // Decided once the window holds kMinSent pings, and kept from then on.
            EXPECT_EQ(firstLossy(states), int(PingLoss::kMinSent) / c.perTick - 1) << c.lost;
            EXPECT_TRUE(states.back()) << c.lost;
        }
    }
}

TEST(PingLoss, TooFewPingsDecideNothing)
{
    PingLoss loss;
    // Half a ping a tick: a window holds half its ticks' pings, fewer than a decision needs.
    static_assert(PingLoss::kSlots / 2 < int(PingLoss::kMinSent));
    for (int t = 0; t < 200; ++t) {
        if (t % 2 == 0) loss.sent();
        loss.tick();
        EXPECT_FALSE(loss.lossy()) << t;
    }
    EXPECT_EQ(loss.lostPercent(), 100u);
}

TEST(PingLoss, ALossyLineTurnsGoodOnlyOnceTheLossIsLowAgain)
{
    Line line;
    ASSERT_TRUE(line.run(PingLoss::kSlots, 0.51).back());
    // Loss between the two bounds keeps it lossy.
    for (bool lossy : line.run(200, 0.3)) ASSERT_TRUE(lossy);
    // A good line: back once the window has forgotten the loss.
    const auto states = line.run(PingLoss::kSlots + 20, 0.05);
    int good = -1;
    for (size_t i = 0; i < states.size(); ++i)
        if (!states[i] && good < 0) good = int(i);
    ASSERT_GE(good, 0);
    EXPECT_LT(good, PingLoss::kSlots);
    EXPECT_FALSE(states.back());
    // A loss of 30 % now leaves it good: it moves only at the upper bound.
    for (bool lossy : line.run(200, 0.3)) ASSERT_FALSE(lossy);
}

TEST(PingLoss, ResetForgetsTheWindowAndTheDecision)
{
    Line line;
    ASSERT_TRUE(line.run(PingLoss::kSlots, 1.0).back());
    line.loss.reset();
    EXPECT_FALSE(line.loss.lossy());
    EXPECT_EQ(line.loss.sentInWindow(), 0u);
    EXPECT_EQ(firstLossy(line.run(200, 1.0)), int(PingLoss::kMinSent) - 1);
}

// Losses at random, as a real line has them, at the rate of an established channel (an RTP and an
// RTCP ping every other tick), over a minute of a call each, many calls with fixed seeds: a 10 %
// line (19 % of the pings lost) never turns lossy by chance, and a 30 % line (51 %) always does
// within 30 s.
TEST(PingLoss, ChanceAloneNeverMovesATenPercentLineAndAlwaysMovesAThirtyPercentOne)
{
    struct Case {
        double lost;
        bool lossy;
    } cases[] = {{0.19, false}, {0.51, true}};
    constexpr int kCalls = 500, kTicks = 60 * 4, kMoveTicks = 30 * 4;
    for (const Case& c : cases) {
        std::mt19937 random(7);
        std::bernoulli_distribution lost(c.lost);
        int moved = 0;
        for (int call = 0; call < kCalls; ++call) {
            PingLoss loss;
            int first = -1;
            for (int t = 0; t < kTicks && first < 0; ++t) {
                for (int p = 0; p < (t % 2 == 0 ? 2 : 0); ++p) {
                    loss.sent();
                    if (!lost(random)) loss.answered();
                }
                loss.tick();
                if (loss.lossy()) first = t;
            }
            moved += first >= 0 && first < kMoveTicks ? 1 : 0;
        }
        EXPECT_EQ(moved, c.lossy ? kCalls : 0) << c.lost << " of the pings lost";
    }
}

} // namespace
