// Two fresh sign-ups call each other: each program signs up on its sign-in screen with a national
// mobile number, the code the service sent and a name, as a person does; its persona then calls
// from the number it signed up with, and A dials B's national number on the dial pad, which rings
// B in the persona's country. B answers, both hear each other, A hangs up. No number is written
// into the service. Grabs: <build>/grabs/e2e_call_signup_*.png.
#include "SignUp.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using TwoPrograms = CallRun::Run;
using CallRun::Person;
using CallRun::startAndSignUp;
using CallRun::userOf;

constexpr Person kAnn{"2025550161", "+12025550161", "Ann"};
constexpr Person kCid{"2025550162", "+12025550162", "Cid"};

TEST(SignUpCallRun, TwoFreshSignUpsCallEachOtherByANationalNumber)
{
    TwoPrograms run;
    auto& a = run.a;
    auto& b = run.b;
    ASSERT_NO_FATAL_FAILURE(startAndSignUp(run, kAnn, kCid, "e2e_call_signup_form"));

    // Each persona shows the number it signed up with.
    std::optional<DevService::Chat::User> ann, cid;
    ASSERT_TRUE(a.waitUntil([&] { return (ann = userOf(run, kAnn.e164)) && (cid = userOf(run, kCid.e164)); }))
        << a.log() << b.log();
    ASSERT_TRUE(run.chat->waitSessions(ann->id, 1, std::chrono::milliseconds(30000)));
    ASSERT_TRUE(run.chat->waitSessions(cid->id, 1, std::chrono::milliseconds(30000)));
    for (const auto* side : {&a, &b})
        ASSERT_TRUE(side->waitFor("flag_us")) << "the persona shows its number\n" << TwoPrograms::probes(*side);
    run.grabBoth("signup_00_signed_up");

    // A dials B's national number.
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("mwButton.phone"));
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("dialInput"));
    a.type(kCid.national);
    ASSERT_TRUE(a.waitForText("dialInput", kCid.national)) << TwoPrograms::probes(a);
    a.grab("e2e_call_signup_01_dial_a");
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("dialCall"));

    // B's program rings; its incoming-call window answers; both hear each other.
    const int ringing = TwoPrograms::waitWindowShowing(b, "incomingCallAccept");
    ASSERT_NE(ringing, 0) << TwoPrograms::probes(a) << TwoPrograms::probes(b) << a.log();
    ASSERT_EQ(run.callsOf(cid->id).size(), 1u);
    run.grabBoth("signup_02_ringing");
    ASSERT_NO_FATAL_FAILURE(b.clickWhenShown("incomingCallAccept", ringing));
    ASSERT_TRUE(a.waitUntil([&] { return run.bothLegsInOneRoom(); }, CallRun::kCallWait)) << a.log() << b.log();
    ASSERT_TRUE(run.waitSound([&] { return run.eachHearsTheOther(); }))
        << "B hears A " << run.soundB.share(run.soundA.tone) << "; A hears B " << run.soundA.share(run.soundB.tone);
    run.grabBoth("signup_03_talking");

    // A hangs up: the call ends on both sides and at the service.
    const int screen = TwoPrograms::waitWindowShowing(a, "callHangup");
    ASSERT_NE(screen, 0) << TwoPrograms::probes(a);
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("callHangup", screen));
    EXPECT_TRUE(a.waitUntil([&] { return run.callsOf(ann->id).empty() && run.callsOf(cid->id).empty(); },
                            CallRun::kCallWait));
    EXPECT_TRUE(b.waitUntil([&] { return TwoPrograms::windowShowing(b, "callHangup") == 0; }, CallRun::kCallWait))
        << TwoPrograms::probes(b);
}

} // namespace
