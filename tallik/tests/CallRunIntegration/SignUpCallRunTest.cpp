// Two fresh sign-ups call each other: each program signs up on its sign-in screen with a national
// mobile number, the code the service sent and a name, as a person does; its persona then calls
// from the number it signed up with, and A dials B's national number on the dial pad, which rings
// B in the persona's country. B answers, both hear each other, A hangs up. No number is written
// into the service. Grabs: <build>/grabs/e2e_call_signup_*.png.
#include "CallRun.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using TwoPrograms = CallRun::Run;

struct Person {
    const char* national; // as typed on the sign-in screen and the dial pad
    const char* e164;
    const char* name;
};
constexpr Person kAnn{"2025550161", "+12025550161", "Ann"};
constexpr Person kCid{"2025550162", "+12025550162", "Cid"};

// The chat user of the account signed up with this number, once its program logged in.
std::optional<DevService::Chat::User> userOf(TwoPrograms& run, const std::string& e164)
{
    for (int account = 1; account < 64; ++account)
        if (auto u = run.chat->user("account:" + std::to_string(account)); u && u->phone == e164) return u;
    return std::nullopt;
}

// The welcome carousel, the national number, the code the service sent, the sign-up form.
void signUp(TwoPrograms& run, ChatRun::AppSide& side, const Person& p, const std::string& grab)
{
    ASSERT_NO_FATAL_FAILURE(side.clickWhenShown("wizardContinue"));
    ASSERT_NO_FATAL_FAILURE(side.clickWhenShown("phoneNumberField"));
    side.type(p.national);
    ASSERT_TRUE(side.waitForText("phoneNumberField", p.national)) << TwoPrograms::probes(side);
    ASSERT_NO_FATAL_FAILURE(side.clickWhenShown("continueButton"));
    ASSERT_TRUE(side.waitFor("pinCodeField")) << TwoPrograms::probes(side);
    std::optional<std::string> code;
    ASSERT_TRUE(side.waitUntil([&] { return (code = run.webApi->verificationCode(p.e164)).has_value(); }))
        << "the service sent no code to " << p.e164;
    ASSERT_NO_FATAL_FAILURE(side.clickWhenShown("pinCodeField"));
    side.type(*code);
    ASSERT_TRUE(side.waitFor("signup")) << "a new number signs up\n" << TwoPrograms::probes(side);
    ASSERT_NO_FATAL_FAILURE(side.clickWhenShown("signupName"));
    side.type(p.name);
    ASSERT_TRUE(side.waitForText("signupName", p.name));
    side.grab("e2e_call_signup_form_" + grab);
    ASSERT_NO_FATAL_FAILURE(side.clickWhenShown("signupGo"));
    ASSERT_TRUE(side.waitFor("signedIn")) << TwoPrograms::probes(side) << side.log();
}

TEST(SignUpCallRun, TwoFreshSignUpsCallEachOtherByANationalNumber)
{
    TwoPrograms run;
    auto& a = run.a;
    auto& b = run.b;
    ASSERT_TRUE(run.soundA.ready() && run.soundB.ready()) << "no PulseAudio server for the programs";
    a.start({run.soundA.env()});
    b.start({run.soundB.env()});
    ASSERT_FALSE(a.display.empty() || b.display.empty()) << "Xvfb gave no display";
    ASSERT_NO_FATAL_FAILURE(signUp(run, a, kAnn, "a"));
    ASSERT_NO_FATAL_FAILURE(signUp(run, b, kCid, "b"));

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
