// Two real programs under Xvfb (the call runs' harness: devservice in-process, each program with
// its own home and PulseAudio server, A's microphone a 1 kHz tone and B's 1.5 kHz): A dials B,
// and from the moment B's Accept is clicked until audio flows both ways, that is until each
// program's speaker plays the other's tone (its share of the last 100 ms of the speaker above
// 0.3, about 15 ms of it). The time is split where B's accept reaches the chat service (the
// click's way through xdotool, X and the program before it) and also taken until both media legs
// are in one room of the SBC. Each round A hangs up and calls again. The ears (and the SBC) are
// read every 2 ms on a thread of their own while the click is made.
// Usage: bench_call_audio [--rounds=N]   prints key=value lines (milliseconds)
#include "CallRunIntegration/CallRun.h"

#include "support/Rounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using TwoPrograms = CallRun::Run;

int g_rounds = 5;
constexpr uint16_t kAccept = 3; // the phone-call request's command

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void report(const std::string& name, std::vector<double> values)
{
    if (values.empty()) return;
    std::sort(values.begin(), values.end());
    std::printf("%s_median_ms=%.1f\n%s_min_ms=%.1f\n%s_max_ms=%.1f\n", name.c_str(), values[values.size() / 2],
                name.c_str(), values.front(), name.c_str(), values.back());
}

// B's Accept once it has kept its place (pages fade and slide in).
std::optional<CallRun::Control> steadyAccept(const CallRun::AppSide& b, int window)
{
    auto c = b.waitFor("incomingCallAccept", window);
    for (int i = 0; c && i < 50; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const auto now = b.find("incomingCallAccept", window);
        const bool still = now && now->x == c->x && now->y == c->y && now->w == c->w && now->h == c->h;
        c = now;
        if (still) break;
    }
    return c;
}

TEST(CallAudioBench, AcceptToAudioBothWays)
{
    TwoPrograms run;
    ASSERT_NO_FATAL_FAILURE(run.signInBoth());
    auto& a = run.a;
    auto& b = run.b;
    std::vector<double> legs, bHearsA, aHearsB, both, clickToService, serviceToBoth;
    for (int round = 0; round < g_rounds; ++round) {
        ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("mwButton.phone"));
        ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("dialInput"));
        a.type(ChatRun::Run::kBobPhone);
        ASSERT_TRUE(a.waitForText("dialInput", "2025550177")) << TwoPrograms::probes(a);
        ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("dialCall"));
        const int ringing = TwoPrograms::waitWindowShowing(b, "incomingCallAccept");
        ASSERT_NE(ringing, 0) << TwoPrograms::probes(b) << b.log();
        // Neither side plays the other yet.
        ASSERT_FALSE(run.soundB.hears(run.soundA.tone) || run.soundA.hears(run.soundB.tone));

        // The moment B's accept request reaches the service, taken on the service's own signal.
        DevService::Chat::PhoneCalls& calls = run.chat->phoneCalls();
        Clock::time_point acceptAt{};
        std::thread watch([&calls, &acceptAt, bob = run.bobUser, seen = calls.requests().size()]() mutable {
            while (calls.waitRequests(seen + 1)) {
                const auto requests = calls.requests();
                for (; seen < requests.size(); ++seen)
                    if (requests[seen].command == kAccept && requests[seen].owner == bob) {
                        acceptAt = Clock::now();
                        return;
                    }
            }
        });
        const auto accept = steadyAccept(b, ringing);
        ASSERT_TRUE(accept.has_value()) << TwoPrograms::probes(b);
        // The ears are read from the moment of the click on, while xdotool (about 100 ms) clicks.
        const Clock::time_point start = Clock::now();
        double inRoom = -1, heardByB = -1, heardByA = -1;
        std::thread ears([&] {
            while (msSince(start) < 30000 && (inRoom < 0 || heardByB < 0 || heardByA < 0)) {
                if (inRoom < 0 && run.bothLegsInOneRoom()) inRoom = msSince(start);
                if (heardByB < 0 && run.soundB.hears(run.soundA.tone)) heardByB = msSince(start);
                if (heardByA < 0 && run.soundA.hears(run.soundB.tone)) heardByA = msSince(start);
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
        b.click(*accept);
        ears.join();
        watch.join();
        ASSERT_NE(acceptAt.time_since_epoch().count(), 0) << "the service saw no accept of B's";
        const double atService = std::chrono::duration<double, std::milli>(acceptAt - start).count();
        ASSERT_TRUE(inRoom >= 0 && heardByB >= 0 && heardByA >= 0)
            << "round " << round << ": legs " << inRoom << ", B hears A " << heardByB << ", A hears B " << heardByA;
        legs.push_back(inRoom);
        bHearsA.push_back(heardByB);
        aHearsB.push_back(heardByA);
        both.push_back(std::max(heardByA, heardByB));
        clickToService.push_back(atService);
        serviceToBoth.push_back(std::max(heardByA, heardByB) - atService);
        std::fprintf(stderr,
                     "round %d: accept at the service %.1f ms, legs in one room %.1f ms, B hears A %.1f ms, A hears B "
                     "%.1f ms\n",
                     round, atService, inRoom, heardByB, heardByA);

        // A hangs up; both programs and the SBC are back where they were before the next call.
        const int screen = TwoPrograms::waitWindowShowing(a, "callHangup");
        ASSERT_NE(screen, 0) << TwoPrograms::probes(a);
        ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("callHangup", screen));
        ASSERT_TRUE(a.waitUntil([&] { return run.inCall().empty() && run.callsOf(run.demoUser).empty(); },
                                CallRun::kCallWait));
        ASSERT_TRUE(a.waitUntil([&] { return TwoPrograms::windowShowing(a, "callHangup") == 0; }, CallRun::kCallWait));
        ASSERT_TRUE(b.waitUntil([&] { return TwoPrograms::windowShowing(b, "callHangup") == 0; }, CallRun::kCallWait));
        ASSERT_TRUE(run.waitSound([&] {
            return run.soundA.silentAt(run.soundB.tone) && run.soundB.silentAt(run.soundA.tone);
        }));
    }
    std::printf("rounds=%zu\n", both.size());
    report("accept_to_legs_in_one_room", legs);
    report("accept_to_b_hears_a", bHearsA);
    report("accept_to_a_hears_b", aHearsB);
    report("accept_to_audio_both_ways", both);
    report("click_to_accept_at_service", clickToService);
    report("accept_at_service_to_audio_both_ways", serviceToBoth);
}

} // namespace

int main(int argc, char** argv)
{
    g_rounds = BenchSupport::takeRounds(argc, argv, g_rounds);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
