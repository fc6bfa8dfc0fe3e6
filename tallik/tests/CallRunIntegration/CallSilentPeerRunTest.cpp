// A peer that goes silent mid-call, as one whose network vanishes does (no FIN, no RST: its
// process is stopped, so it sends nothing and its kernel still holds the connections): A calls B,
// B answers and both hear each other. A is stopped for 5 s and continued: the call goes on and
// both hear each other again. A is stopped for good: the SBC, having heard A neither on its link
// nor in the bridge for its silence limit, loses A's leg, and B's call screen closes within 10 s.
// Grabs: <build>/grabs/e2e_call_silent_*.png.
#include "CallDial.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <iostream>
#include <thread>

namespace {

class SilentPeerRun : public CallRun::Run {
public:
    // A's program stopped (SIGSTOP) or continued (SIGCONT), by its id.
    void freezeA(bool frozen) const { ASSERT_EQ(::kill(a.app->pid(), frozen ? SIGSTOP : SIGCONT), 0); }
};

using CallRun::msSince;

TEST(CallSilentPeerRun, APeerSilentForFiveSecondsKeepsTheCallAndOneSilentForGoodEndsItForTheOtherInTenSeconds)
{
    SilentPeerRun run;
    ASSERT_NO_FATAL_FAILURE(run.signInBoth());
    auto& b = run.b;
    ASSERT_NO_FATAL_FAILURE(CallRun::aDialsB(run));
    ASSERT_NO_FATAL_FAILURE(CallRun::bAnswers(run, SilentPeerRun::waitWindowShowing(b, "incomingCallAccept")));
    ASSERT_TRUE(run.waitSound([&] { return run.eachHearsTheOther(); })) << run.hearing();
    run.grabBoth("silent_01_talking");

    // A short outage: the length of it is the point, so the test waits it out.
    ASSERT_NO_FATAL_FAILURE(run.freezeA(true));
    std::this_thread::sleep_for(std::chrono::seconds(5));
    ASSERT_NO_FATAL_FAILURE(run.freezeA(false));
    const auto back = std::chrono::steady_clock::now();
    EXPECT_TRUE(run.waitSound([&] { return run.eachHearsTheOther(); })) << run.hearing();
    std::cerr << "each hears the other " << msSince(back) << " ms after the outage\n";
    EXPECT_NE(SilentPeerRun::windowShowing(b, "callHangup"), 0) << SilentPeerRun::probes(b);
    EXPECT_EQ(run.sbc.expiredSessions(), 0u);
    run.grabBoth("silent_02_resumed");

    // A silent for good: B's call ends within 10 s, at B and at the service.
    ASSERT_NO_FATAL_FAILURE(run.freezeA(true));
    const auto frozen = std::chrono::steady_clock::now();
    EXPECT_TRUE(b.waitUntil([&] { return SilentPeerRun::windowShowing(b, "callHangup") == 0; },
                            std::chrono::seconds(10)))
        << SilentPeerRun::probes(b) << run.sbcState();
    std::cerr << "B's call ended " << msSince(frozen) << " ms after A went silent\n";
    b.grab("e2e_call_silent_03_ended_b");
    EXPECT_TRUE(b.waitUntil([&] { return run.callsOf(run.bobUser).empty() && run.callsOf(run.demoUser).empty(); },
                            std::chrono::seconds(10)));
    EXPECT_EQ(run.sbc.expiredSessions(), 1u);
    // The stopped program ends by SIGKILL with the run.
}

} // namespace
