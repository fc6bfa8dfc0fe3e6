#pragma once
// Sign-up of a fresh program as a person does it: the welcome carousel, a national mobile number,
// the code the service sent to it, and a name on the sign-up form.
#include "CallRun.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace CallRun {

struct Person {
    const char* national; // as typed on the sign-in screen and the dial pad
    const char* e164;
    const char* name;
};

// The chat user of the account signed up with this number, once its program logged in.
inline std::optional<DevService::Chat::User> userOf(Run& run, const std::string& e164)
{
    for (int account = 1; account < 64; ++account)
        if (auto u = run.chat->user("account:" + std::to_string(account)); u && u->phone == e164) return u;
    return std::nullopt;
}

// What the side's probe shows, for failure messages.
inline std::string probe(const AppSide& side)
{
    return DesktopTest::readFile(side.probeFile());
}

// Clicks the control until what it opens shows (a page may redraw under the pointer as its data
// arrives).
inline void clickUntil(AppSide& side, const std::string& name, const std::string& opens)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        side.waitForChange(std::chrono::milliseconds(500));
        if (auto c = side.waitFor(name)) side.click(*c);
        if (side.waitFor(opens, 1, std::chrono::seconds(10))) return;
    }
    FAIL() << name << " did not open " << opens << "\n" << probe(side);
}

// Grabs the filled form to <build>/grabs/<grab>.png.
inline void signUp(Run& run, AppSide& side, const Person& p, const std::string& grab)
{
    ASSERT_NO_FATAL_FAILURE(side.clickWhenShown("wizardContinue"));
    ASSERT_NO_FATAL_FAILURE(side.clickWhenShown("phoneNumberField"));
    side.type(p.national);
    ASSERT_TRUE(side.waitForText("phoneNumberField", p.national)) << Run::probes(side);
    ASSERT_NO_FATAL_FAILURE(side.clickWhenShown("continueButton"));
    ASSERT_TRUE(side.waitFor("pinCodeField")) << Run::probes(side);
    std::optional<std::string> code;
    ASSERT_TRUE(side.waitUntil([&] { return (code = run.webApi->verificationCode(p.e164)).has_value(); }))
        << "the service sent no code to " << p.e164;
    ASSERT_NO_FATAL_FAILURE(side.clickWhenShown("pinCodeField"));
    side.type(*code);
    ASSERT_TRUE(side.waitFor("signup")) << "a new number signs up\n" << Run::probes(side);
    ASSERT_NO_FATAL_FAILURE(side.clickWhenShown("signupName"));
    side.type(p.name);
    ASSERT_TRUE(side.waitForText("signupName", p.name));
    side.grab(grab);
    ASSERT_NO_FATAL_FAILURE(side.clickWhenShown("signupGo"));
    ASSERT_TRUE(side.waitFor("signedIn")) << Run::probes(side) << side.log();
}

// Starts both programs with their sounds and signs A and B up; grabs <grab>_a.png and <grab>_b.png.
inline void startAndSignUp(Run& run, const Person& a, const Person& b, const std::string& grab)
{
    ASSERT_TRUE(run.soundA.ready() && run.soundB.ready()) << "no PulseAudio server for the programs";
    run.a.start({run.soundA.env()});
    run.b.start({run.soundB.env()});
    ASSERT_FALSE(run.a.display.empty() || run.b.display.empty()) << "Xvfb gave no display";
    ASSERT_NO_FATAL_FAILURE(signUp(run, run.a, a, grab + "_a"));
    ASSERT_NO_FATAL_FAILURE(signUp(run, run.b, b, grab + "_b"));
}

} // namespace CallRun
