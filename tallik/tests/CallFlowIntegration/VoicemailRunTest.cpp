// The persona's voicemail page of the real program under Xvfb against devservice: Profile →
// Personas → the persona → Voicemail → the switch → apply sends the PATCH of the voicemail
// settings, the page closes once the service took them, and the page opened again reads them.
#include "SignInIntegration/AppRun.h"
#include "SignInIntegration/SignInSteps.h"

#include "DevService/WebApi/UiRoutes.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

using SignInRun::AppRun;
using SignInRun::clickText;
using SignInRun::scrollIntoView;
using SignInRun::withText;

namespace {

// The bodies of the voicemail PATCHes devservice received for the widget, in order.
std::vector<nlohmann::json> patches(AppRun& run, int64_t widget)
{
    std::vector<nlohmann::json> out;
    const std::string path = "/tallik/widgets/" + std::to_string(widget) + "/acl_configuration";
    for (const auto& r : run.webApi->ui().requests())
        if (r.method == "PATCH" && r.target.find(path) != std::string::npos)
            out.push_back(nlohmann::json::parse(r.body, nullptr, false));
    return out;
}

size_t gets(AppRun& run, int64_t widget)
{
    size_t n = 0;
    const std::string path = "/tallik/widgets/" + std::to_string(widget) + "/acl_configuration";
    for (const auto& r : run.webApi->ui().requests())
        if (r.method == "GET" && r.target.find(path) != std::string::npos) ++n;
    return n;
}

// The greeting editor shows while the switch is on.
bool greetingShown(AppRun& run)
{
    for (const auto& c : run.controls())
        if (c.name == "linkSpan" && c.text == "Default message") return true;
    return false;
}

// Turns the page's switch once the page's own load of the settings is handled (its progress dialog
// covers the page, and the loaded settings replace what was switched before), then waits until
// the page shows the other state. before: the settings' reads devservice had when the page opened.
void flipSwitch(AppRun& run, int64_t widget, size_t before)
{
    ASSERT_TRUE(run.waitFor("voicemail.toggle")) << DesktopTest::readFile(run.probeFile());
    ASSERT_TRUE(SignInRun::waitAnswered(run, [&] { return gets(run, widget) > before; }))
        << DesktopTest::readFile(run.probeFile()) << run.log();
    const bool was = greetingShown(run);
    ASSERT_NO_FATAL_FAILURE(SignInRun::clickSettled(run, "voicemail.toggle"));
    ASSERT_TRUE(run.waitUntil([&] { return greetingShown(run) != was; }))
        << "the switch stayed " << (was ? "on" : "off") << "\n" << DesktopTest::readFile(run.probeFile());
}

} // namespace

TEST(VoicemailRun, TheSwitchIsStoredAndTheReopenedPageReadsIt)
{
    AppRun run;
    ASSERT_FALSE(run.display.empty());
    run.start();
    ASSERT_NO_FATAL_FAILURE(SignInRun::signInByQr(run));

    ASSERT_NO_FATAL_FAILURE(SignInRun::clickUntil(run, "mwButton.profile", [&] {
        return run.find("profile.entry.Personas").has_value();
    }));
    ASSERT_NO_FATAL_FAILURE(scrollIntoView(run, "profile.entry.Personas"));
    const std::string prefix = "profile.list.row.";
    std::optional<SignInRun::Control> row;
    const auto personaRow = [&] {
        for (const auto& c : run.controls())
            if (c.name.rfind(prefix, 0) == 0) row = c;
        return row.has_value();
    };
    ASSERT_NO_FATAL_FAILURE(SignInRun::clickUntil(run, "profile.entry.Personas", personaRow));
    ASSERT_TRUE(row) << DesktopTest::readFile(run.probeFile());
    const int64_t persona = std::stoll(row->name.substr(prefix.size()));
    ASSERT_NO_FATAL_FAILURE(SignInRun::clickUntil(run, row->name, [&] {
        return run.find("profile.entry.Voicemail").has_value();
    }));
    ASSERT_NO_FATAL_FAILURE(scrollIntoView(run, "profile.entry.Voicemail"));
    const size_t opened = gets(run, persona);
    ASSERT_NO_FATAL_FAILURE(SignInRun::clickUntil(run, "profile.entry.Voicemail", [&] {
        return run.find("voicemail.toggle").has_value();
    }));
    ASSERT_NO_FATAL_FAILURE(flipSwitch(run, persona, opened));
    run.grab("e2e-voicemail-01-switched");
    ASSERT_NO_FATAL_FAILURE(
        SignInRun::clickUntil(run, "voicemail.apply", [&] { return !patches(run, persona).empty(); }))
        << run.log();
    const nlohmann::json sent = patches(run, persona).back();
    ASSERT_TRUE(sent.contains("voicemail_enabled")) << sent.dump();
    // The page closes once the service took the settings.
    ASSERT_TRUE(run.waitGone("voicemail.apply")) << DesktopTest::readFile(run.probeFile()) << run.log();

    // Opened again, the page reads the stored settings: nothing to apply until it changes.
    const size_t before = gets(run, persona);
    ASSERT_NO_FATAL_FAILURE(SignInRun::clickUntil(run, "profile.entry.Voicemail", [&] {
        return run.find("voicemail.toggle").has_value();
    }));
    ASSERT_TRUE(SignInRun::waitAnswered(run, [&] { return gets(run, persona) > before; })) << run.log();
    EXPECT_EQ(greetingShown(run), sent["voicemail_enabled"].get<bool>()) << DesktopTest::readFile(run.probeFile());
    run.grab("e2e-voicemail-02-reopened");
    ASSERT_NO_FATAL_FAILURE(flipSwitch(run, persona, before));
    ASSERT_NO_FATAL_FAILURE(
        SignInRun::clickUntil(run, "voicemail.apply", [&] { return patches(run, persona).size() == 2; }))
        << run.log();
    EXPECT_EQ(patches(run, persona).back().value("voicemail_enabled", sent["voicemail_enabled"].get<bool>()),
              !sent["voicemail_enabled"].get<bool>())
        << patches(run, persona).back().dump();
    run.stop();
}
