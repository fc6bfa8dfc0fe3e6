// A program that dies mid-call ends the call for the other: A calls B, B answers and both hear each
// other; A is killed (SIGKILL), its kernel closes its sockets, and the SBC, with the service's own
// expiry times, gives a link cut so the short wait for a resume (5 s) before it loses A's leg for
// good; the service ends A's call as A's hang-up, and B's call screen closes within 10 s of the kill.
// Both history records run to the moment A's link went, not to the end of the SBC's wait. A started again calls B, and B's program
// rings with it as its only call (Accept, not End & Accept) and carries both voices again.
// Grabs: <build>/grabs/e2e_call_death_*.png.
#include "CallDial.h"

#include "DevService/Chat/CallHistory.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

class PeerDeathRun : public CallRun::Run {
public:
    // A dials B and B answers in its incoming-call window, which shows Accept (B has no other call).
    void callAndAnswer(const std::string& step)
    {
        ASSERT_NO_FATAL_FAILURE(CallRun::aDialsB(*this));
        const int ringing = waitWindowShowing(b, "incomingCallAccept");
        EXPECT_FALSE(b.find("incomingCallEndAndAccept", ringing)) << "a first call, not a second one";
        grabBoth("death_" + step + "_ringing");
        ASSERT_NO_FATAL_FAILURE(CallRun::bAnswers(*this, ringing));
        ASSERT_TRUE(waitSound([&] { return eachHearsTheOther(); }))
            << "B hears A " << soundB.share(soundA.tone) << "; A hears B " << soundA.share(soundB.tone);
        grabBoth("death_" + step + "_talking");
    }
};

TEST(CallPeerDeathRun, APeerKilledMidCallEndsTheCallForTheOtherWhichTakesTheNextCallAsItsFirst)
{
    PeerDeathRun run;
    ASSERT_NO_FATAL_FAILURE(run.signInBoth());
    auto& a = run.a;
    auto& b = run.b;
    ASSERT_NO_FATAL_FAILURE(run.callAndAnswer("01"));
    ASSERT_NE(PeerDeathRun::windowShowing(b, "callHangup"), 0) << PeerDeathRun::probes(b);

    // A dies; B's call ends within 10 s, at B and at the service, and A's leg leaves the room.
    a.stop();
    const auto killed = std::chrono::steady_clock::now();
    EXPECT_TRUE(b.waitUntil([&] { return PeerDeathRun::windowShowing(b, "callHangup") == 0; },
                            std::chrono::seconds(10)))
        << PeerDeathRun::probes(b) << b.log();
    std::cerr << "B's call ended "
              << std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - killed).count()
              << " ms after A's death\n";
    b.grab("e2e_call_death_02_ended_b");
    EXPECT_TRUE(b.waitUntil([&] { return run.callsOf(run.bobUser).empty() && run.callsOf(run.demoUser).empty(); },
                            std::chrono::seconds(10)));
    EXPECT_TRUE(b.waitUntil([&] { return run.inCall().empty(); }, std::chrono::seconds(10)));
    EXPECT_EQ(run.sbc.expiredSessions(), 1u);

    // Both records are answered calls that end when A's link went.
    const auto aCalls = run.chat->callHistory().calls(run.demoUser);
    const auto bCalls = run.chat->callHistory().calls(run.bobUser);
    ASSERT_EQ(aCalls.size(), 1u);
    ASSERT_EQ(bCalls.size(), 1u);
    EXPECT_EQ(aCalls[0].status, 1u);
    EXPECT_EQ(bCalls[0].status, 1u);
    EXPECT_GE(bCalls[0].duration + 1, aCalls[0].duration);
    EXPECT_LE(bCalls[0].duration, aCalls[0].duration + 1);

    // A starts again and calls B: B rings with it as its only call, and both hear each other.
    a.start({run.soundA.env()});
    ASSERT_TRUE(a.waitFor("flag_us")) << ChatRun::probeOf(a);
    ASSERT_EQ(a.probedProcess(), a.app->pid()) << "the window read is the new program's, not the killed one's";
    ASSERT_NO_FATAL_FAILURE(run.callAndAnswer("03"));
    const int screen = PeerDeathRun::waitWindowShowing(a, "callHangup");
    ASSERT_NE(screen, 0) << PeerDeathRun::probes(a);
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("callHangup", screen));
    EXPECT_TRUE(b.waitUntil([&] { return PeerDeathRun::windowShowing(b, "callHangup") == 0; }, CallRun::kCallWait))
        << PeerDeathRun::probes(b);
}

} // namespace
