#pragma once
// Sign-up of a fresh program as a person does it: the welcome carousel, a national mobile number,
// the code the service sent to it, and a name on the sign-up form; and a number bought from the
// service's numbers on sale.
#include "CallRun.h"

#include "SignInIntegration/SignInSteps.h"

#include "DevService/Chat/Numbers.h"

#include <gtest/gtest.h>

#include <array>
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

using SignInRun::clickUntil;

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

// side buys e164 on Profile → Numbers → Add number: it searches its country's numbers on sale
// for the number's last four digits, picks it and pays on the confirmation page; the numbers page
// then lists it. Grabs <grab>.png of the offer.
inline void buyNumber(Run& run, AppSide& side, const std::string& e164, const std::string& grab)
{
    ASSERT_NO_FATAL_FAILURE(side.clickWhenShown("mwButton.profile"));
    ASSERT_NO_FATAL_FAILURE(SignInRun::scrollIntoView(side, "profile.entry.Numbers"));
    ASSERT_NO_FATAL_FAILURE(clickUntil(side, "profile.entry.Numbers", "pnmSlot"));
    ASSERT_NO_FATAL_FAILURE(clickUntil(side, "pnmSlot", "pnmBuy"));
    // Its last four digits into the search field.
    ASSERT_NO_FATAL_FAILURE(side.clickWhenShown("pnmBuyDigits"));
    side.type(e164.substr(e164.size() - 4));
    const std::string offer = "pnmOffer." + e164;
    ASSERT_TRUE(side.waitFor(offer)) << "the numbers on sale\n" << Run::probes(side);
    side.grab(grab);
    ASSERT_NO_FATAL_FAILURE(clickUntil(side, offer, "pnmConfirm"));
    ASSERT_NO_FATAL_FAILURE(SignInRun::clickSpaced(side, "groupPrimary.Buy number"));
    ASSERT_TRUE(side.waitUntil([&] { return run.chat->numbers().sold(e164); })) << side.log();
    ASSERT_TRUE(side.waitFor("pnmNumber." + e164)) << "the numbers page lists it\n" << Run::probes(side);
}

// side's persona lists e164 among its numbers (its header's popup on Home), where side picks
// callsFrom to call from. Grabs <grab>.png.
inline void personaLists(AppSide& side, const std::string& e164, const std::string& callsFrom,
                         const std::string& grab)
{
    ASSERT_NO_FATAL_FAILURE(side.clickWhenShown("mwButton.home"));
    ASSERT_NO_FATAL_FAILURE(clickUntil(side, "personaName", "personaPopup"));
    EXPECT_TRUE(side.waitFor("number_" + e164)) << "the persona lists it\n" << Run::probes(side);
    side.grab(grab);
    // The persona keeps calling from callsFrom: picking it closes the popup.
    ASSERT_NO_FATAL_FAILURE(side.clickWhenShown("number_" + callsFrom));
    ASSERT_TRUE(side.waitGone("personaPopup")) << Run::probes(side);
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

// Starts the three programs of a run with a third (WithThird) with their sounds and signs people
// up, A, B and C in turn; users gets their chat users once each has a chat session and each persona
// shows its number. Grabs <grab>_a.png, <grab>_b.png and <grab>_c.png of the filled forms.
template <class ThreePrograms>
inline void startAndSignUpThree(ThreePrograms& run, const std::array<Person, 3>& people, const std::string& grab,
                                std::array<std::optional<DevService::Chat::User>, 3>& users)
{
    const std::array<AppSide*, 3> sides{&run.a, &run.b, &run.c};
    const std::array<const Sound*, 3> sounds{&run.soundA, &run.soundB, &run.soundC};
    for (const Sound* sound : sounds) ASSERT_TRUE(sound->ready()) << "no PulseAudio server for the programs";
    for (size_t i = 0; i < 3; ++i) {
        sides[i]->start({sounds[i]->env()});
        ASSERT_FALSE(sides[i]->display.empty()) << "Xvfb gave no display";
    }
    const char* letters[] = {"_a", "_b", "_c"};
    for (size_t i = 0; i < 3; ++i) ASSERT_NO_FATAL_FAILURE(signUp(run, *sides[i], people[i], grab + letters[i]));
    ASSERT_TRUE(run.a.waitUntil([&] {
        for (size_t i = 0; i < 3; ++i)
            if (!(users[i] = userOf(run, people[i].e164))) return false;
        return true;
    })) << "a sign-up made no chat user\n"
        << run.a.log() << run.b.log() << run.c.log();
    for (const auto& user : users)
        ASSERT_TRUE(run.chat->waitSessions(user->id, 1, std::chrono::milliseconds(30000)))
            << "no chat session of " << user->id;
    for (const AppSide* side : sides)
        ASSERT_TRUE(side->waitFor("flag_us")) << "the persona shows its number\n" << Run::probes(*side);
}

} // namespace CallRun
