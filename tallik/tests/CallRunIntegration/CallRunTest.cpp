// Two real programs call each other with sound: A dials B's number in the Phone tab, B's program
// rings and is answered in its incoming-call window, both media legs join one room of the SBC,
// each program's speaker plays the other's microphone tone and not its own, A's mute silences A
// at B until unmuted, and A's hang-up ends the call in both programs and at the service; A's log
// keeps the dialled number masked. The tones come from the sound servers' own generators, so each
// microphone runs at the period the program asks for; within 1.2 s of Accept each side hears the
// other. Grabs: <build>/grabs/e2e_call_*.png.
#include "CallRun.h"

#include <gtest/gtest.h>

#include <iostream>

namespace {

using TwoPrograms = CallRun::Run;

TEST(CallRun, ADialledCallToAnotherUserRingsIsAnsweredCarriesBothVoicesAndHangsUpOnBothSides)
{
    TwoPrograms run;
    ASSERT_TRUE(run.soundA.toneFromServer() && run.soundB.toneFromServer()) << "no tone generator in the sound servers";
    ASSERT_NO_FATAL_FAILURE(run.signInBoth());
    auto& a = run.a;
    auto& b = run.b;

    // A dials B's number.
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("mwButton.phone"));
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("dialInput"));
    a.type(ChatRun::Run::kBobPhone);
    ASSERT_TRUE(a.waitForText("dialInput", "2025550177")) << TwoPrograms::probes(a);
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("dialCall"));

    // B's program rings; its incoming-call window answers.
    const int ringing = TwoPrograms::waitWindowShowing(b, "incomingCallAccept");
    ASSERT_NE(ringing, 0) << TwoPrograms::probes(b) << b.log();
    ASSERT_EQ(run.callsOf(run.bobUser).size(), 1u);
    run.grabBoth("01_ringing");
    // B's microphone has just started a new block of its tone when B accepts.
    ASSERT_NO_FATAL_FAILURE(b.clickWhenShown("incomingCallAccept", ringing, [&] { run.soundB.restartMic(); }));
    const auto [bHearsA, aHearsB] = run.firstHeard(std::chrono::steady_clock::now());
    std::cerr << "After Accept B hears A in " << bHearsA << " ms, A hears B in " << aHearsB << " ms\n";
    EXPECT_TRUE(bHearsA >= 0 && bHearsA < 1200) << "B hears A " << bHearsA << " ms after Accept";
    EXPECT_TRUE(aHearsB >= 0 && aHearsB < 1200) << "A hears B " << aHearsB << " ms after Accept\n" << b.log();

    // Both legs join one room of the SBC, and each side hears the other and not itself.
    ASSERT_TRUE(a.waitUntil([&] { return run.bothLegsInOneRoom(); }, CallRun::kCallWait)) << a.log() << b.log();
    EXPECT_EQ(run.sbc.refusedHellos(), 0u);
    ASSERT_TRUE(run.waitSound([&] { return run.eachHearsTheOther(); }))
        << "B hears A " << run.soundB.share(run.soundA.tone) << ", B's own " << run.soundB.share(run.soundB.tone)
        << "; A hears B " << run.soundA.share(run.soundB.tone) << ", A's own " << run.soundA.share(run.soundA.tone);
    std::cerr << "B hears A at " << run.soundB.share(run.soundA.tone) << ", A hears B at "
              << run.soundA.share(run.soundB.tone) << " of the last 100 ms\n";
    run.grabBoth("02_talking");

    // A mutes its microphone: B hears A no more, A still hears B; unmuted, B hears A again.
    const int screen = TwoPrograms::waitWindowShowing(a, "callMute");
    ASSERT_NE(screen, 0) << TwoPrograms::probes(a);
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("callMute", screen));
    EXPECT_TRUE(run.waitSound([&] { return run.soundB.silentAt(run.soundA.tone) && run.soundA.hears(run.soundB.tone); }))
        << "B hears A " << run.soundB.share(run.soundA.tone);
    run.grabBoth("03_muted");
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("callMute", screen));
    EXPECT_TRUE(run.waitSound([&] { return run.soundB.hears(run.soundA.tone); })) << "unmuted";

    // A hangs up: both programs end the call, the service closes both records, the legs leave.
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("callHangup", screen));
    EXPECT_TRUE(a.waitUntil([&] { return run.callsOf(run.demoUser).empty() && run.callsOf(run.bobUser).empty(); },
                            CallRun::kCallWait));
    EXPECT_TRUE(a.waitUntil([&] { return run.inCall().empty(); }, CallRun::kCallWait)) << a.log() << b.log();
    EXPECT_TRUE(a.waitUntil([&] { return TwoPrograms::windowShowing(a, "callHangup") == 0; }, CallRun::kCallWait))
        << TwoPrograms::probes(a);
    EXPECT_TRUE(b.waitUntil([&] { return TwoPrograms::windowShowing(b, "callHangup") == 0; }, CallRun::kCallWait))
        << TwoPrograms::probes(b);
    run.grabBoth("04_ended");

    // The dialling program logs at every level; its whole log holds the dialled number neither as
    // typed nor as its digits.
    ASSERT_TRUE(a.waitForLog("ZAZ::UI::AContactsFilter")) << "the dialler's search was logged";
    const std::string log = a.log();
    for (const std::string& secret : {std::string(ChatRun::Run::kBobPhone), std::string("2025550177")}) {
        std::string lines;
        for (size_t at = log.find(secret); at != std::string::npos; at = log.find(secret, at + 1)) {
            const size_t from = log.rfind('\n', at) + 1;
            lines += log.substr(from, log.find('\n', at) - from) + "\n";
        }
        EXPECT_TRUE(lines.empty()) << secret << " in:\n" << lines;
    }
}

} // namespace
