// A 1:1 call between two real programs with a share of every UDP datagram lost on each hop
// (CallRun::LossRun: each program loses that share of what it sends and of what it receives, so a
// packet from A to B meets the loss on A's hop to the bridge and on the bridge's hop to B; TCP is
// untouched). From the moment both legs are in one room each speaker is recorded for the given
// time: the share of 0.5 s windows in which each side hears the other (3 of their 5 parts of
// 100 ms hear the peer's tone), the share of 100 ms parts, the longest gap, and when each leg's
// media first went through the TCP RTP gateway. A line per direction shows the windows: H heard,
// . not heard; G and g the same while the sender's leg was on the gateway.
// Usage: bench_call_loss [--loss=0.3] [--seconds=60]   prints key=value lines
#include "CallRunIntegration/LossRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

double g_loss = 0.3;
int g_seconds = 60;

std::string loadAverage()
{
    std::ifstream in("/proc/loadavg");
    std::string one;
    in >> one;
    return one;
}

std::string timeline(const std::vector<double>& parts, const CallRun::LossRun::Leg& sender)
{
    std::string out;
    for (size_t w = 0; w + 5 <= parts.size(); w += 5) {
        int heard = 0;
        for (size_t i = w; i < w + 5; ++i) heard += parts[i] > 0.3;
        const bool gateway = w / 5 < sender.viaGateway.size() && sender.viaGateway[w / 5];
        out += heard >= 3 ? (gateway ? 'G' : 'H') : (gateway ? 'g' : '.');
    }
    return out;
}

void report(const char* name, const CallRun::Hearing& h)
{
    std::printf("%s_windows=%zu\n%s_heard_windows=%.3f\n%s_heard_parts=%.3f\n%s_longest_gap_s=%.1f\n", name, h.windows,
                name, h.heardWindows, name, h.heardParts, name, h.longestGapS);
}

void report(const char* name, const CallRun::LossRun::Leg& leg)
{
    size_t onGateway = 0;
    for (bool g : leg.viaGateway) onGateway += g;
    std::printf("%s_codec=%s\n%s_first_gateway_s=%.1f\n%s_gateway_share=%.3f\n%s_gateway_packets=%u\n"
                "%s_rtp_at_bridge=%u\n%s_rtcp_at_bridge=%u\n",
                name, leg.codec.c_str(), name, leg.firstGatewayS, name,
                leg.viaGateway.empty() ? 0.0 : double(onGateway) / double(leg.viaGateway.size()), name, leg.gatewayIn,
                name, leg.rtpIn, name, leg.rtcpIn);
}

TEST(CallLossBench, HearingAndGatewayMoveUnderUdpLossOnEachHop)
{
    CallRun::LossRun run;
    ASSERT_NO_FATAL_FAILURE(run.signInLossy(g_loss));
    ASSERT_NO_FATAL_FAILURE(run.call());
    const std::string loadBefore = loadAverage();
    const CallRun::LossRun::Figures f = run.measure(g_seconds);
    std::printf("loss_each_hop=%.2f\nseconds=%d\nload_1min=%s..%s\n", g_loss, g_seconds, loadBefore.c_str(),
                loadAverage().c_str());
    report("b_hears_a", f.bHearsA);
    report("a_hears_b", f.aHearsB);
    report("leg_a", f.legA);
    report("leg_b", f.legB);
    std::printf("b_hears_a_windows=%s\n", timeline(f.bParts, f.legA).c_str());
    std::printf("a_hears_b_windows=%s\n", timeline(f.aParts, f.legB).c_str());
    EXPECT_GT(f.bHearsA.windows, 0u);
}

} // namespace

int main(int argc, char** argv)
{
    int out = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--loss=", 7) == 0) {
            g_loss = std::atof(argv[i] + 7);
            continue;
        }
        if (std::strncmp(argv[i], "--seconds=", 10) == 0) {
            g_seconds = std::max(1, std::atoi(argv[i] + 10));
            continue;
        }
        argv[out++] = argv[i];
    }
    argc = out;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
