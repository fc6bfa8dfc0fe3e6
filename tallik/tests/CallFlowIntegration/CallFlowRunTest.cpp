// The real program under Xvfb against devservice, driven as a person would: a flow made from
// scratch gets menu "Sales" and the option "2 → Go to Sales"; devservice stores the whole
// configuration; a voicemail option names the flow as its box; the premium toll page stores the
// default rates; reopening shows it; a refused
// write shows the error and keeps the edit. A directions option finds its address through the
// maps stand-in, uploads the static map and keeps Monday to Friday as its working hours.
#include "SignInIntegration/AppRun.h"
#include "SignInIntegration/SignInSteps.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::json;
using SignInRun::AppRun;
using SignInRun::clickText;
using SignInRun::scrollIntoView;
using SignInRun::withText;
using SignInRun::Control;

// The stored configuration of the account's flow subscriptions, newest last.
std::vector<std::pair<int64_t, Json>> storedFlows(AppRun& run)
{
    // The store is the server's: it is read on the server's thread.
    return run.server->call([&] {
        std::vector<std::pair<int64_t, Json>> out;
        for (const auto& r : run.server->store().query(
                 "SELECT id, configuration FROM webapi_subscriptions WHERE category = ? ORDER BY id",
                 {std::string("flow")}))
            out.emplace_back(DevService::Store::integer(r[0]), Json::parse(DevService::Store::text(r[1])));
        return out;
    });
}

Json configurationOf(AppRun& run, int64_t id)
{
    for (auto& [sid, cfg] : storedFlows(run))
        if (sid == id) return cfg;
    return {};
}

// The access controls the service keeps for a subscription (empty when none were stored).
Json accessControlsOf(AppRun& run, int64_t id)
{
    return run.server->call([&] {
        for (const auto& r : run.server->store().query("SELECT json FROM webapi_access_controls WHERE id = ?", {id}))
            return Json::parse(DevService::Store::text(r[0]));
        return Json::object();
    });
}

// The lines of the program's log that hold what.
std::string logLines(AppRun& run, const std::string& what)
{
    std::string out, log = run.log();
    size_t at = 0;
    while (at < log.size()) {
        const size_t nl = std::min(log.find('\n', at), log.size());
        if (log.substr(at, nl - at).find(what) != std::string::npos) out += log.substr(at, nl - at) + "\n";
        at = nl + 1;
    }
    return out;
}

} // namespace

TEST(CallFlowRun, AFlowFromScratchGetsAMenuAndAGoToOption)
{
    AppRun run;
    ASSERT_FALSE(run.display.empty());
    run.start();
    ASSERT_NO_FATAL_FAILURE(SignInRun::signInByQr(run));

    const size_t before = storedFlows(run).size();
    // Profile → Flows → + → Start from scratch → the name → Apply.
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("mwButton.profile"));
    ASSERT_NO_FATAL_FAILURE(scrollIntoView(run, "profile.entry.Flows"));
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("profile.entry.Flows"));
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("profile.list.add"));
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("flow.template.0"));
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("nameField"));
    run.type("Front desk");
    ASSERT_TRUE(run.waitForText("nameField", "Front desk")) << DesktopTest::readFile(run.probeFile());
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("roundApply"));
    ASSERT_TRUE(run.waitUntil([&] { return storedFlows(run).size() == before + 1; }))
        << before << " " << storedFlows(run).size();
    const int64_t flow = storedFlows(run).back().first;
    EXPECT_TRUE(configurationOf(run, flow)["ivrs"].contains("main"));

    // The new flow's page: add menu "Sales".
    const std::string row = "profile.list.row." + std::to_string(flow);
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown(row));
    ASSERT_TRUE(run.waitFor("flow.panel")) << DesktopTest::readFile(run.probeFile());
    run.grab("e2e-callflow-01-new-flow");
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("roundDots"));
    ASSERT_NO_FATAL_FAILURE(clickText(run, "menuText", "Add menu"));
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("inputField"));
    run.type("Sales");
    run.xdotool({"key", "Return"});
    ASSERT_TRUE(run.waitUntil([&] { return configurationOf(run, flow)["ivrs"].size() == 2; })) << run.log();
    std::string sales;
    const Json menus = configurationOf(run, flow)["ivrs"];
    for (auto it = menus.begin(); it != menus.end(); ++it)
        if (it.key() != "main") sales = it.key();
    EXPECT_EQ(sales.size(), 36u) << sales;

    // Main menu: + → key 2 → Go to → Sales → Apply.
    ASSERT_NO_FATAL_FAILURE(scrollIntoView(run, "flow.menu.add"));
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("flow.menu.add"));
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("flow.key.2"));
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("flow.type.GoToMenuType"));
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("flow.goto.menu." + sales));
    ASSERT_TRUE(run.waitFor("flow.option")) << DesktopTest::readFile(run.probeFile());
    run.grab("e2e-callflow-02-option");
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("flow.apply"));
    ASSERT_TRUE(run.waitUntil([&] {
        const Json cfg = configurationOf(run, flow);
        return cfg["ivrs"]["main"]["extensions"].contains("2");
    })) << run.log();
    const Json cfg = configurationOf(run, flow);
    const Json& option = cfg["ivrs"]["main"]["extensions"]["2"];
    EXPECT_EQ(option["type"], "redirect");
    EXPECT_EQ(option["key_type"], "ivr_id");
    EXPECT_EQ(option["key"], sales);
    EXPECT_EQ(cfg["ivrs"]["main"]["prompts"]["menu"]["text_auto"], "For Sales press 2");
    ASSERT_TRUE(run.waitFor("flow.menu.option.2")) << DesktopTest::readFile(run.probeFile());
    run.grab("e2e-callflow-03-saved");

    // Main menu: + → key 3 → Record voicemail: the card names the flow as the box's owner → Apply.
    ASSERT_NO_FATAL_FAILURE(scrollIntoView(run, "flow.menu.add"));
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("flow.menu.add"));
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("flow.key.3"));
    ASSERT_NO_FATAL_FAILURE(scrollIntoView(run, "flow.type.RecordVoiceType"));
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("flow.type.RecordVoiceType"));
    ASSERT_TRUE(run.waitFor("flow.voicemail.card")) << DesktopTest::readFile(run.probeFile());
    EXPECT_TRUE(withText(run, "flow.chip.name", "Front desk")) << DesktopTest::readFile(run.probeFile());
    run.grab("e2e-callflow-05-voicemail-option");
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("flow.apply"));
    ASSERT_TRUE(run.waitUntil([&] {
        const Json c = configurationOf(run, flow);
        return c["ivrs"]["main"]["extensions"].contains("3");
    })) << run.log();
    const Json voicemail = configurationOf(run, flow)["ivrs"]["main"]["extensions"]["3"];
    EXPECT_EQ(voicemail["type"], "dial");
    ASSERT_EQ(voicemail["numbers"].size(), 1u) << voicemail.dump();
    EXPECT_EQ(voicemail["numbers"][0]["category"], "voicemail");
    EXPECT_EQ(voicemail["numbers"][0]["key"], std::to_string(flow));

    // Premium rate (beta) → the switch → Apply: the service keeps the default rates.
    ASSERT_NO_FATAL_FAILURE(scrollIntoView(run, "profile.entry.Premium_rate_(beta)"));
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("profile.entry.Premium_rate_(beta)"));
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("privacy.premium.toggle"));
    ASSERT_TRUE(run.waitFor("privacy.rate.other")) << DesktopTest::readFile(run.probeFile());
    run.grab("e2e-callflow-06-premium-toll");
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("privacy.apply"));
    ASSERT_TRUE(run.waitUntil([&] {
        const Json acl = accessControlsOf(run, flow);
        for (const Json& rule : acl.value("access_control_lists", Json::array()))
            if (rule.value("category", "") == "other") return rule.value("call_price", "") == "0.1";
        return false;
    })) << accessControlsOf(run, flow).dump()
        << run.log();
    ASSERT_TRUE(run.waitFor("flow.panel")) << DesktopTest::readFile(run.probeFile());

    // Privacy and visibility → Audio calling → Nobody → apply there, then apply the page: the GET and
    // the PUT of the whole configuration round-trip through the service.
    ASSERT_NO_FATAL_FAILURE(scrollIntoView(run, "profile.entry.Privacy_and_visibility"));
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("profile.entry.Privacy_and_visibility"));
    ASSERT_TRUE(run.waitFor("privacy.row.Audio_calling")) << DesktopTest::readFile(run.probeFile());
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("privacy.row.Audio_calling"));
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("privacy.option.deny"));
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("privacy.policy.apply"));
    ASSERT_TRUE(run.waitFor("privacy.apply")) << DesktopTest::readFile(run.probeFile());
    run.grab("e2e-callflow-07-privacy");
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("privacy.apply"));
    ASSERT_TRUE(run.waitUntil([&] {
        return accessControlsOf(run, flow).value("summary", Json::object()).value("audio", "") == "deny";
    })) << accessControlsOf(run, flow).dump();
    // The premium rates stored before are still there: the page sent the configuration it read.
    bool premiumKept = false;
    for (const Json& rule : accessControlsOf(run, flow).value("access_control_lists", Json::array()))
        premiumKept = premiumKept || (rule.value("category", "") == "other" && rule.value("call_price", "") == "0.1");
    EXPECT_TRUE(premiumKept) << accessControlsOf(run, flow).dump();
    ASSERT_TRUE(run.waitFor("flow.panel")) << DesktopTest::readFile(run.probeFile());

    // Back to the list and into the flow again: the stored configuration shows.
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("mwButton.chat"));
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("mwButton.profile"));
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown(row));
    ASSERT_TRUE(run.waitFor("flow.menu.option.2")) << logLines(run, "FlowMenuManager") << logLines(run, "onfiguration");

    // A refused write shows the error and keeps the edit on screen; the service keeps what it had.
    run.webApi->refuseNextWidgetPuts(1);
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("roundDots"));
    ASSERT_NO_FATAL_FAILURE(clickText(run, "menuText", "Add menu"));
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("inputField"));
    run.type("Support");
    run.xdotool({"key", "Return"});
    // The warning's title is "Failed to apply menu configuration.", cut to the dialog's width.
    ASSERT_TRUE(run.waitForText("warningTitle", "Failed to apply menu")) << DesktopTest::readFile(run.probeFile());
    run.grab("e2e-callflow-04-refused");
    EXPECT_EQ(configurationOf(run, flow)["ivrs"].size(), 2u);
    EXPECT_TRUE(run.waitUntil([&] { return withText(run, "flow.menu.name", "Support").has_value(); }))
        << DesktopTest::readFile(run.probeFile());
}

TEST(CallFlowRun, ADirectionsOptionFindsTheAddressStoresItsMapAndTheWorkingHours)
{
    AppRun run;
    ASSERT_FALSE(run.display.empty());
    run.start();
    ASSERT_NO_FATAL_FAILURE(SignInRun::signInByQr(run));

    const size_t before = storedFlows(run).size();
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("mwButton.profile"));
    ASSERT_NO_FATAL_FAILURE(scrollIntoView(run, "profile.entry.Flows"));
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("profile.entry.Flows"));
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("profile.list.add"));
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("flow.template.0"));
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("nameField"));
    run.type("Shop");
    ASSERT_TRUE(run.waitForText("nameField", "Shop")) << DesktopTest::readFile(run.probeFile());
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("roundApply"));
    ASSERT_TRUE(run.waitUntil([&] { return storedFlows(run).size() == before + 1; }));
    const int64_t flow = storedFlows(run).back().first;
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("profile.list.row." + std::to_string(flow)));
    ASSERT_TRUE(run.waitFor("flow.panel")) << DesktopTest::readFile(run.probeFile());

    // + → key 4 → Direction and working hours → an address from the search.
    ASSERT_NO_FATAL_FAILURE(scrollIntoView(run, "flow.menu.add"));
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("flow.menu.add"));
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("flow.key.4"));
    ASSERT_NO_FATAL_FAILURE(scrollIntoView(run, "flow.type.DirectionsHoursType"));
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("flow.type.DirectionsHoursType"));
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("flow.address.field"));
    run.type("Main St");
    ASSERT_TRUE(run.waitFor("flow.address.suggestion.1")) << DesktopTest::readFile(run.probeFile()) << run.log();
    EXPECT_TRUE(withText(run, "flow.address.suggestion.0", "Springfield") ||
                run.waitForAnyText("1 Main St, Springfield, IL, USA"))
        << DesktopTest::readFile(run.probeFile());
    run.grab("e2e-callflow-08-address-search");
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("flow.address.suggestion.0"));
    // The place's time zone comes with its map: Next goes on from then.
    ASSERT_TRUE(run.waitFor("flow.map.picture")) << DesktopTest::readFile(run.probeFile());
    ASSERT_TRUE(run.waitUntil([&] { return logLines(run, "/maps/api/timezone/").size() > 0; })) << run.log();
    run.waitForChange(std::chrono::milliseconds(1000));
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("flow.next"));

    // Working hours on: Monday to Friday by default.
    ASSERT_TRUE(run.waitFor("flow.hours")) << DesktopTest::readFile(run.probeFile()) << run.log();
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("switch"));
    ASSERT_TRUE(run.waitFor("flow.hours.Monday.from")) << DesktopTest::readFile(run.probeFile());
    run.grab("e2e-callflow-09-working-hours");
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("flow.hours.next"));
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("flow.apply"));
    ASSERT_TRUE(run.waitUntil([&] {
        return configurationOf(run, flow)["ivrs"]["main"]["extensions"].contains("4");
    })) << run.log();
    const Json option = configurationOf(run, flow)["ivrs"]["main"]["extensions"]["4"];
    EXPECT_EQ(option["type"], "directions");
    EXPECT_EQ(option["street1"], "1 Main St, Springfield, IL, USA");
    EXPECT_EQ(option["timezone"], "America/Chicago");
    EXPECT_EQ(option["working_hours_enabled"], true);
    std::vector<std::string> days;
    for (const Json& d : option["working_hours"]) days.push_back(d.value("day_of_week", ""));
    EXPECT_EQ(days, (std::vector<std::string>{"Monday", "Tuesday", "Wednesday", "Thursday", "Friday"}))
        << option.dump();
    // The static map went up to storage; the picture's temporary file is gone.
    const std::string mapUrl = option["app_data"].value("map_url", "");
    EXPECT_NE(mapUrl.find("/storage/content/"), std::string::npos) << option.dump();
    std::error_code ec;
    for (const auto& f : std::filesystem::directory_iterator(run.dir + "/home/.tk/tmp", ec))
        EXPECT_NE(f.path().extension(), ".png") << f.path();

    // Every maps request carried the key (the stand-in answers none without it); no log line holds it.
    EXPECT_GE(run.maps->requests(), 4);
    EXPECT_EQ(run.log().find(DesktopTest::LocalService::kMapsKey), std::string::npos) << logLines(run, "maps");
    run.grab("e2e-callflow-10-directions-saved");
}
