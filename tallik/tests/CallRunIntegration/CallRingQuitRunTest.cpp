// A side that goes while a call rings ends it for the other: A calls B, and B, told to quit while
// it rings (SIGTERM, the tray's Quit path), declines the call on its way out: A's call screen closes
// and its ringback with it. B starts again; A calls again and quits while B rings: B's
// incoming-call window closes. A starts again and calls; B dies (SIGKILL) while it rings: its chat
// session ends with its sockets, the service waits its short while for the party to come back (5 s),
// and A's call screen closes within 10 s of the kill. Each quit is within the quit's bound.
// Grabs: <build>/grabs/e2e_call_ringquit_*.png.
#include "CallDial.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <iostream>

namespace {

using CallRun::AppSide;
using CallRun::Sound;

class RingQuitRun : public CallRun::Run {
public:
    static constexpr auto kGoneWait = std::chrono::seconds(10);

    // A dials B: B's incoming-call window rings and A's call screen shows; their windows.
    void ringing(int& screenA, int& ringingB, const std::string& step)
    {
        ASSERT_NO_FATAL_FAILURE(CallRun::aDialsB(*this));
        ringingB = waitWindowShowing(b, "incomingCallAccept");
        ASSERT_NE(ringingB, 0) << probes(b) << b.log();
        screenA = waitWindowShowing(a, "callHangup");
        ASSERT_NE(screenA, 0) << probes(a);
        grabBoth("ringquit_" + step + "_ringing");
    }
    // side quits within the bound.
    static void quits(AppSide& side, const char* name)
    {
        std::chrono::milliseconds took{0};
        EXPECT_TRUE(CallRun::quitsInTime(side, took)) << name << " took " << took.count() << " ms\n" << side.log();
        std::cerr << name << " quit while the call rang in " << took.count() << " ms\n";
    }
    // side starts again and is signed in at the chat server.
    void restart(AppSide& side, const Sound& sound, uint64_t user)
    {
        side.start({sound.env()});
        ASSERT_TRUE(side.waitFor("flag_us")) << ChatRun::probeOf(side);
        ASSERT_TRUE(chat->waitSessions(user, 1, std::chrono::milliseconds(30000)));
    }
    // Whether neither party has a live call at the service.
    bool noCalls() { return callsOf(bobUser).empty() && callsOf(demoUser).empty(); }
    // Waits (bounded) until the call has ended on side's screen (ended) and at the service; how long
    // it took since the other side went goes to stderr, the screen to the grab.
    void endsOn(const AppSide& side, const std::function<bool()>& ended, std::chrono::steady_clock::time_point gone,
                const std::string& what, const std::string& grab)
    {
        EXPECT_TRUE(side.waitUntil(ended, kGoneWait)) << probes(side) << side.log();
        std::cerr << what << " " << CallRun::msSince(gone) << " ms after the other side went\n";
        side.grab("e2e_call_ringquit_" + grab);
        EXPECT_TRUE(side.waitUntil([&] { return noCalls(); }, kGoneWait));
    }
    // Whether A's call screen has closed.
    bool screenGoneA() const { return windowShowing(a, "callHangup") == 0; }
};

TEST(CallRingQuitRun, ASideThatQuitsOrDiesWhileTheCallRingsEndsItForTheOther)
{
    RingQuitRun run;
    ASSERT_NO_FATAL_FAILURE(run.signInBoth());
    auto& a = run.a;
    auto& b = run.b;
    int screenA = 0, ringingB = 0;

    // The callee quits while it rings: the caller's call ends.
    ASSERT_NO_FATAL_FAILURE(run.ringing(screenA, ringingB, "01"));
    auto gone = std::chrono::steady_clock::now();
    RingQuitRun::quits(b, "B (callee)");
    run.endsOn(a, [&] { return run.screenGoneA(); }, gone, "A's call ended (B quit)", "02_ended_a");

    // The caller quits while the callee rings: the callee's ringing ends.
    ASSERT_NO_FATAL_FAILURE(run.restart(b, run.soundB, run.bobUser));
    ASSERT_NO_FATAL_FAILURE(run.ringing(screenA, ringingB, "03"));
    gone = std::chrono::steady_clock::now();
    RingQuitRun::quits(a, "A (caller)");
    run.endsOn(b, [&] { return !b.find("incomingCallAccept", ringingB); }, gone, "B's ringing ended (A quit)",
               "04_ended_b");

    // The callee dies while it rings: the caller's call ends.
    ASSERT_NO_FATAL_FAILURE(run.restart(a, run.soundA, run.demoUser));
    ASSERT_NO_FATAL_FAILURE(run.ringing(screenA, ringingB, "05"));
    b.stop();
    gone = std::chrono::steady_clock::now();
    run.endsOn(a, [&] { return run.screenGoneA(); }, gone, "A's call ended (B died)", "06_ended_a");
}

} // namespace
