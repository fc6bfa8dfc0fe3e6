// The account settings of the real program under Xvfb, signed in to devservice as its demo
// account: changing the cell phone verifies the new number as at sign-in. A number of another
// account is turned away with "Wrong number" and the verification starts over; a new number is
// bound to the account by the phone number update, which devservice stores, and the page shows it;
// the linked devices list this one, and another country is stored. The number change issues new
// tokens: the token refresh after it sends the new refresh token, and the program stays signed in.
#include "AccountIntegration/VerifySteps.h"
#include "SignInIntegration/AppRun.h"
#include "SignInIntegration/SignInSteps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

namespace {

using SignInRun::AppRun;

constexpr const char* kOtherAccountNumber = "2025550188";
constexpr const char* kNewNumber = "2025550143";

// The number step of the verification, then the code devservice issued for it.
void verify(AppRun& run, const std::string& number)
{
    AccountRun::verifyNumber(run, *run.webApi, number);
}

// A column of the account's subscription as devservice stores it (empty when none).
std::string stored(AppRun& run, int64_t subscription, const std::string& column)
{
    // The store is the server's: it is read on the server's thread.
    return run.server->call([&] {
        for (const auto& r : run.server->store().query("SELECT " + column + " FROM webapi_subscriptions WHERE id = ?",
                                                       {subscription}))
            return DevService::Store::text(r[0]);
        return std::string();
    });
}
std::string storedPhone(AppRun& run, int64_t subscription)
{
    return stored(run, subscription, "phone");
}

// Picks a country from the account page's list through its search; devservice stores its id.
void chooseCountry(AppRun& run, int64_t subscription, const std::string& name)
{
    const std::string countryBefore = stored(run, subscription, "country_id");
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("account.country"));
    const auto list = run.waitFor("countriesList");
    ASSERT_TRUE(list) << DesktopTest::readFile(run.probeFile());
    std::optional<SignInRun::Control> search;
    for (const auto& c : run.controls())
        if (c.name == "SearchFocusNode" && c.y < list->y && c.x >= list->x - 40) search = c;
    ASSERT_TRUE(search) << DesktopTest::readFile(run.probeFile());
    run.click(*search);
    run.type(name);
    ASSERT_TRUE(SignInRun::withText(run, "SearchFocusNode", name)) << DesktopTest::readFile(run.probeFile());
    // The list's rows are painted: the one left is the first, 48 high.
    run.xdotool({"mousemove", std::to_string(list->x + list->w / 2), std::to_string(list->y + 24), "click", "1"});
    ASSERT_TRUE(run.waitUntil([&] { return stored(run, subscription, "country_id") != countryBefore; }))
        << countryBefore << DesktopTest::readFile(run.probeFile()) << run.log();
    EXPECT_FALSE(stored(run, subscription, "country_id").empty());
    EXPECT_TRUE(run.waitGone("countriesList")) << DesktopTest::readFile(run.probeFile());
}

size_t tokenRefreshes(AppRun& run)
{
    const auto log = run.webApi->requestLog();
    return static_cast<size_t>(std::count(log.begin(), log.end(), std::string("POST /api/v4/token")));
}

} // namespace

TEST(AccountRun, ChangingTheCellPhoneRefusesAnotherAccountsNumberAndBindsANewOne)
{
    AppRun run;
    ASSERT_FALSE(run.display.empty());
    const int64_t demo = run.webApi->demoSubscriptionId();
    run.webApi->createAccount(std::string("+1") + kOtherAccountNumber, "Other");
    run.start();
    ASSERT_NO_FATAL_FAILURE(SignInRun::signInByQr(run));

    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("mwButton.profile"));
    ASSERT_NO_FATAL_FAILURE(SignInRun::scrollIntoView(run, "profile.entry.Account_settings"));
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("profile.entry.Account_settings"));
    ASSERT_TRUE(run.waitFor("account.number.text")) << DesktopTest::readFile(run.probeFile());
    const std::string before = storedPhone(run, demo);
    ASSERT_FALSE(before.empty());
    run.grab("e2e-account-01-settings");
    // The linked devices list this one.
    EXPECT_TRUE(run.waitFor("account.device.current")) << DesktopTest::readFile(run.probeFile());

    // Another country from the list's search: devservice stores its id.
    ASSERT_NO_FATAL_FAILURE(chooseCountry(run, demo, "Canada"));
    run.grab("e2e-account-04-country");

    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("account.number.change"));

    // Another account's number: turned away, the verification starts over.
    ASSERT_NO_FATAL_FAILURE(verify(run, kOtherAccountNumber));
    ASSERT_TRUE(run.waitForText("warningTitle", "Wrong number")) << DesktopTest::readFile(run.probeFile()) << run.log();
    run.grab("e2e-account-02-wrong-number");
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("warningAction"));
    ASSERT_TRUE(run.waitGone("warningDialog")) << DesktopTest::readFile(run.probeFile());
    EXPECT_EQ(storedPhone(run, demo), before) << "the account keeps its number";

    // A new number: bound to the account, the page closes and the settings show it.
    ASSERT_NO_FATAL_FAILURE(verify(run, kNewNumber));
    ASSERT_TRUE(run.waitUntil([&] { return storedPhone(run, demo) == std::string("+1") + kNewNumber; }))
        << storedPhone(run, demo) << run.log();
    ASSERT_TRUE(run.waitGone("pinCodeField")) << DesktopTest::readFile(run.probeFile());
    EXPECT_TRUE(run.waitForText("account.number.text", std::string("+1") + kNewNumber))
        << DesktopTest::readFile(run.probeFile());
    run.grab("e2e-account-03-new-number");

    // The next token refresh, driven by an expired access token on the next account write: it
    // sends the refresh token of the number change (the old one would end this device's session),
    // and the write goes through with the refreshed token.
    const size_t refreshes = tokenRefreshes(run);
    ASSERT_GT(run.webApi->expireAccessTokens(demo), 0);
    ASSERT_NO_FATAL_FAILURE(chooseCountry(run, demo, "Mexico"));
    EXPECT_GT(tokenRefreshes(run), refreshes) << ::testing::PrintToString(run.webApi->requestLog());
    for (const auto& session : run.webApi->deviceSessions(demo))
        EXPECT_EQ(session.state, "active") << "session " << session.id << " of " << session.deviceId << run.log();
    EXPECT_FALSE(run.find("warningDialog")) << "no logout notice" << run.log();
    EXPECT_TRUE(run.waitForText("account.number.text", std::string("+1") + kNewNumber))
        << DesktopTest::readFile(run.probeFile());
    run.stop();
}
