// A call over a lossy network: both programs lose 30 % of the UDP datagrams they send and 30 % of
// those they receive (CallRun::LossRun), so about half of the packets from one to the other are
// lost. The call negotiates Opus, and over 20 s each side still hears the other in most 0.5 s
// windows with no gap longer than 2 s (bench/loss measures it longer and prints the figures).
#include "LossRun.h"

#include <gtest/gtest.h>

#include <iostream>

namespace {

TEST(CallLossRun, WithThirtyPercentLossOnEachHopEachSideHearsTheOtherInMostWindows)
{
    CallRun::LossRun run;
    ASSERT_NO_FATAL_FAILURE(run.signInLossy(0.3));
    ASSERT_NO_FATAL_FAILURE(run.call());
    const auto f = run.measure(20);
    EXPECT_EQ(f.legA.codec, "opus/48000/2");
    EXPECT_EQ(f.legB.codec, "opus/48000/2");
    // The loss library works: the bridge got about 70 % of each leg's RTP (50 packets a second).
    for (const auto* leg : {&f.legA, &f.legB}) {
        EXPECT_GT(leg->rtpIn, 20u * 50u * 55u / 100u) << "leg " << leg->sid;
        EXPECT_LT(leg->rtpIn, 20u * 50u * 85u / 100u) << "leg " << leg->sid;
    }
    for (const auto& [name, h] : {std::pair{"B hears A", f.bHearsA}, std::pair{"A hears B", f.aHearsB}}) {
        std::cerr << name << " in " << h.heardWindows << " of " << h.windows << " windows, " << h.heardParts
                  << " of the parts, longest gap " << h.longestGapS << " s\n";
        EXPECT_GE(h.windows, 35u) << name;
        EXPECT_GE(h.heardWindows, 0.6) << name;
        EXPECT_LE(h.longestGapS, 2.0) << name;
    }
}

} // namespace
