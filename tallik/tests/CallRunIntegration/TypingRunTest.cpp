// What a person types stays, and a new name stays too, in two fresh sign-ups driven through their
// screens: A types whole words into a new contact's name, a new flow's greeting and the numbers
// search, then renames herself; at once and after a restart her headers and her own contacts row
// read the new name, and B finds her under it by her number.
// Grabs: <build>/grabs/e2e_typing_*.png.
#include "SignUp.h"

#include "SignInIntegration/SignInSteps.h"

#include "DevService/Store.h"
#include "DevService/WebApi/ChatLinks.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using CallRun::clickUntil;
using CallRun::Person;
using CallRun::probe;
using CallRun::startAndSignUp;
using CallRun::userOf;
using TwoPrograms = CallRun::Run;

constexpr Person kAnn{"2025550173", "+12025550173", "Ann"};
constexpr Person kCid{"2025550174", "+12025550174", "Cid"};
constexpr const char* kNewName = "Annabel Lee";

// The shown list's row that holds the name.
std::optional<ChatRun::Control> rowNamed(ChatRun::AppSide& side, const std::string& name)
{
    const auto label = SignInRun::withText(side, "profile.list.name", name);
    if (!label) return std::nullopt;
    for (const auto& c : side.controls())
        if (c.name.rfind("profile.list.row.", 0) == 0 && c.y <= label->y && label->y < c.y + c.h) return c;
    return std::nullopt;
}

// The first and last name of the account of that number as the service stores them.
std::string storedName(TwoPrograms& run, const std::string& e164)
{
    // The store is the server's: it is read on the server's thread.
    return run.server->call([&] {
        for (const auto& r : run.server->store().query(
                 "SELECT first_name, last_name FROM webapi_subscriptions WHERE phone = ? ORDER BY id",
                 {e164}))
            return DevService::Store::text(r[0]) + " " + DevService::Store::text(r[1]);
        return std::string();
    });
}

// Back on the profile's home page, by its back button as often as it takes.
void backToProfileHome(ChatRun::AppSide& side)
{
    for (int step = 0; step < 6; ++step) {
        side.waitForChange(std::chrono::milliseconds(500));
        if (side.find("profile.entry.Personas") && !side.find("roundBack")) return;
        if (auto back = side.find("roundBack"))
            side.click(*back);
        else
            ASSERT_NO_FATAL_FAILURE(side.clickWhenShown("mwButton.profile"));
        side.waitForChange(std::chrono::milliseconds(1000));
    }
    ASSERT_TRUE(side.waitFor("profile.entry.Personas")) << probe(side);
}

// The side finds the person by her number in the contacts search, her row titled with that name;
// grabs <build>/grabs/<grab>.png.
void lookUp(ChatRun::AppSide& side, const Person& p, const std::string& name, const std::string& grab)
{
    ASSERT_NO_FATAL_FAILURE(side.clickWhenShown("mwButton.contacts"));
    ASSERT_NO_FATAL_FAILURE(side.clickWhenShown("contactsSearch"));
    side.xdotool({"key", "ctrl+a", "BackSpace"});
    side.type(p.e164);
    EXPECT_TRUE(side.waitUntil([&] {
        for (const auto& c : side.controls())
            if (c.name == "rowTitle" && c.text == name) return true;
        return false;
    })) << name << "\n" << probe(side);
    side.grab(grab);
}

// Every persona header the window shows reads the name.
bool headersRead(ChatRun::AppSide& side, const std::string& name)
{
    return side.waitUntil([&] {
        int shown = 0;
        for (const auto& c : side.controls()) {
            if (c.name != "personaTitle") continue;
            if (c.text != name) return false;
            ++shown;
        }
        return shown > 0;
    });
}

} // namespace

TEST(TypingRun, WholeWordsStayInTheFieldsAndANewNameOutlivesARestartAndReachesTheOtherProgram)
{
    TwoPrograms run;
    auto& a = run.a;
    auto& b = run.b;
    // As devservice's program links them: a renamed account's names reach its chat user.
    DevService::WebApi::mirrorAccountNamesToChat(*run.webApi, run.chat);
    ASSERT_NO_FATAL_FAILURE(startAndSignUp(run, kAnn, kCid, "e2e_typing_00_signup"));
    ASSERT_TRUE(a.waitUntil([&] { return userOf(run, kAnn.e164) && userOf(run, kCid.e164); })) << a.log() << b.log();
    // B finds A under the name she signed up with.
    ASSERT_NO_FATAL_FAILURE(lookUp(b, kAnn, kAnn.name, "e2e_typing_00_found_b"));

    // Contacts → + → Name.
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("mwButton.contacts"));
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("contactsAddButton"));
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("nameField"));
    a.type("Carla Contact");
    EXPECT_TRUE(a.waitForText("nameField", "Carla Contact")) << probe(a);
    a.grab("e2e_typing_01_contact_name_a");

    // Profile → Numbers → Add number → the digits to look for.
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("mwButton.profile"));
    ASSERT_NO_FATAL_FAILURE(SignInRun::scrollIntoView(a, "profile.entry.Numbers"));
    ASSERT_NO_FATAL_FAILURE(clickUntil(a, "profile.entry.Numbers", "pnmSlot"));
    ASSERT_NO_FATAL_FAILURE(clickUntil(a, "pnmSlot", "pnmBuyDigits"));
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("pnmBuyDigits"));
    a.type("555");
    EXPECT_TRUE(a.waitForText("pnmBuyDigits", "555")) << probe(a);
    a.grab("e2e_typing_02_number_search_a");
    a.xdotool({"key", "Escape"});
    ASSERT_TRUE(a.waitGone("pnmBuyDigits")) << probe(a);
    ASSERT_NO_FATAL_FAILURE(backToProfileHome(a));

    // Profile → Flows → + → from scratch → a name → the flow's greeting.
    ASSERT_NO_FATAL_FAILURE(SignInRun::scrollIntoView(a, "profile.entry.Flows"));
    ASSERT_NO_FATAL_FAILURE(clickUntil(a, "profile.entry.Flows", "profile.list.add"));
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("profile.list.add"));
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("flow.template.0"));
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("nameField"));
    a.type("Front desk");
    ASSERT_TRUE(a.waitForText("nameField", "Front desk")) << probe(a);
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("roundApply"));
    const auto flow = rowNamed(a, "Front desk");
    ASSERT_TRUE(flow) << probe(a) << a.log();
    ASSERT_NO_FATAL_FAILURE(clickUntil(a, flow->name, "flow.welcome"));
    ASSERT_NO_FATAL_FAILURE(clickUntil(a, "flow.welcome", "flow.message.editor"));
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("promptCustomText"));
    a.type("Hello there caller");
    EXPECT_TRUE(a.waitForText("promptCustomText", "Hello there caller")) << probe(a);
    EXPECT_TRUE(a.find("flow.message.editor")) << "the page stays\n" << probe(a);
    a.grab("e2e_typing_03_flow_greeting_a");
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("flow.apply"));
    ASSERT_TRUE(a.waitGone("flow.message.editor")) << probe(a);
    EXPECT_TRUE(a.waitForText("flow.prompt.text", "Hello there caller")) << "the flow shows it\n" << probe(a);

    // Profile → ⋮ → Manage persona → Edit profile → the new name → Apply.
    ASSERT_NO_FATAL_FAILURE(backToProfileHome(a));
    ASSERT_NO_FATAL_FAILURE(clickUntil(a, "roundDots", "contextMenu"));
    ASSERT_NO_FATAL_FAILURE(SignInRun::clickText(a, "menuText", "Manage persona"));
    ASSERT_NO_FATAL_FAILURE(clickUntil(a, "profile.entry.Edit_profile", "nameField"));
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("nameField"));
    a.xdotool({"key", "ctrl+a", "BackSpace"});
    a.type(kNewName);
    ASSERT_TRUE(a.waitForText("nameField", kNewName)) << probe(a);
    a.grab("e2e_typing_04_rename_a");
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("roundApply"));
    ASSERT_TRUE(a.waitGone("nameField")) << "the save ends the editor\n" << probe(a);
    ASSERT_TRUE(a.waitUntil([&] { return storedName(run, kAnn.e164) == kNewName; })) << a.log();

    // Before any restart: the Home, Contacts and Groups headers and her own contacts row read the
    // new name, and B finds her under it.
    for (const char* tab : {"mwButton.home", "mwButton.contacts", "mwButton.groups"}) {
        ASSERT_NO_FATAL_FAILURE(a.clickWhenShown(tab));
        EXPECT_TRUE(headersRead(a, kNewName)) << tab << "\n" << probe(a);
    }
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("mwButton.contacts"));
    EXPECT_TRUE(SignInRun::withText(a, "rowTitle", kNewName)) << probe(a);
    a.grab("e2e_typing_05_renamed_a");
    ASSERT_NO_FATAL_FAILURE(lookUp(b, kAnn, kNewName, "e2e_typing_05_found_b"));

    // After a restart: the header and her own contacts row.
    a.stop();
    a.start({run.soundA.env()});
    ASSERT_TRUE(a.waitFor("signedIn")) << a.log();
    EXPECT_TRUE(a.waitForText("personaTitle", kNewName)) << probe(a);
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("mwButton.contacts"));
    EXPECT_TRUE(SignInRun::withText(a, "rowTitle", kNewName)) << probe(a);
    a.grab("e2e_typing_06_restarted_a");

    // B finds her by her number under the new name.
    ASSERT_NO_FATAL_FAILURE(lookUp(b, kAnn, kNewName, "e2e_typing_06_found_b"));
}
