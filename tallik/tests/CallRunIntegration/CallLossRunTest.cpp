// Calls over a lossy network (CallRun::LossRun: each program loses a share of the UDP datagrams
// it sends and of those it receives). At 30 % on each hop about half of the packets from one to
// the other are lost: each program's UDP channel sees half its bridge pings go unanswered, moves
// the media to the TCP RTP gateway and keeps it there, and over 20 s each side hears the other in
// nine of ten 0.5 s windows. At 10 % on each hop the media stays on UDP (bench/loss measures
// longer and prints the figures).
#include "LossRun.h"

#include <gtest/gtest.h>

#include <iostream>

namespace {

void print(const CallRun::LossRun::Figures& f)
{
    for (const auto& [name, h] : {std::pair{"B hears A", f.bHearsA}, std::pair{"A hears B", f.aHearsB}})
        std::cerr << name << " in " << h.heardWindows << " of " << h.windows << " windows, " << h.heardParts
                  << " of the parts, longest gap " << h.longestGapS << " s\n";
    for (const auto* leg : {&f.legA, &f.legB})
        std::cerr << "leg " << leg->sid << ": " << leg->rtpIn << " RTP in, " << leg->gatewayIn
                  << " through the gateway, first on it at " << leg->firstGatewayS << " s\n";
}

double shareOnGateway(const CallRun::LossRun::Leg& leg)
{
    size_t n = 0;
    for (bool g : leg.viaGateway) n += g;
    return leg.viaGateway.empty() ? 0 : double(n) / double(leg.viaGateway.size());
}

TEST(CallLossRun, WithThirtyPercentLossOnEachHopTheMediaMovesToTheGatewayAndEachSideHearsTheOther)
{
    CallRun::LossRun run;
    ASSERT_NO_FATAL_FAILURE(run.signInLossy(0.3));
    ASSERT_NO_FATAL_FAILURE(run.call());
    // Both legs move within a minute.
    const auto start = run.inCall();
    ASSERT_EQ(start.size(), 2u) << run.sbcState();
    std::vector<uint32_t> from;
    for (const auto& leg : start) from.push_back(run.bridge.view(leg.sid).gatewayPackets);
    EXPECT_TRUE(run.a.waitUntil(
        [&] {
            for (size_t i = 0; i < start.size(); ++i)
                if (run.bridge.view(start[i].sid).gatewayPackets < from[i] + 100) return false;
            return true;
        },
        std::chrono::seconds(60), std::chrono::milliseconds(100)))
        << run.sbcState();
    // And stay there, heard.
    const auto f = run.measure(20);
    print(f);
    EXPECT_EQ(f.legA.codec, "opus/48000/2");
    EXPECT_EQ(f.legB.codec, "opus/48000/2");
    for (const auto* leg : {&f.legA, &f.legB}) EXPECT_GE(shareOnGateway(*leg), 0.9) << "leg " << leg->sid;
    for (const auto& [name, h] : {std::pair{"B hears A", f.bHearsA}, std::pair{"A hears B", f.aHearsB}}) {
        EXPECT_GE(h.windows, 35u) << name;
        EXPECT_GE(h.heardWindows, 0.9) << name;
    }
}

// The media stays on UDP all along: a 10 % line is no lossy one, not even for a moment.
TEST(CallLossRun, WithTenPercentLossOnEachHopBothSidesAreHeard)
{
    CallRun::LossRun run;
    ASSERT_NO_FATAL_FAILURE(run.signInLossy(0.1));
    ASSERT_NO_FATAL_FAILURE(run.call());
    const auto f = run.measure(30);
    print(f);
    // The loss library works: the bridge got about 90 % of each leg's RTP (50 packets a second),
    // all of it over UDP.
    for (const auto* leg : {&f.legA, &f.legB}) {
        EXPECT_GT(leg->rtpIn, 30u * 50u * 80u / 100u) << "leg " << leg->sid;
        EXPECT_LT(leg->rtpIn, 30u * 50u * 97u / 100u) << "leg " << leg->sid;
        EXPECT_EQ(shareOnGateway(*leg), 0.0) << "leg " << leg->sid;
    }
    for (const auto& [name, h] : {std::pair{"B hears A", f.bHearsA}, std::pair{"A hears B", f.aHearsB}}) {
        EXPECT_GE(h.windows, 55u) << name;
        EXPECT_GE(h.heardWindows, 0.6) << name;
    }
}

} // namespace
