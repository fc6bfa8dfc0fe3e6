// The numbers page of the real program under Xvfb, signed in to devservice as its demo account:
// "convert another number" verifies an outside number as the sign-in does, the service keeps it
// as a converted number of the main persona, the page lists it among the converted numbers, and a
// second program signs in with it as the same account.
#include "AccountIntegration/VerifySteps.h"
#include "SignInIntegration/SignInSteps.h"

#include "DevService/Chat/Numbers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

namespace {

using SignInRun::AppRun;

constexpr const char* kConverted = "2025550199";

TEST(NumbersRun, AConvertedNumberIsListedOnThePageAndSignsInAsTheAccount)
{
    AppRun run;
    ASSERT_FALSE(run.display.empty());
    run.start();
    ASSERT_NO_FATAL_FAILURE(SignInRun::signInByQr(run));
    const int64_t demo = run.webApi->demoSubscriptionId();
    std::optional<DevService::Chat::User> me;
    ASSERT_TRUE(run.waitUntil([&] { return (me = run.chat->user("account:" + std::to_string(demo))).has_value(); }));
    const auto holds = [&](const std::string& number, uint32_t type) {
        for (const auto& n : run.chat->numbers().numbers(me->id))
            if (n.international == number && n.ownerId == me->id && n.type == type) return true;
        return false;
    };

    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("mwButton.profile"));
    ASSERT_NO_FATAL_FAILURE(SignInRun::scrollIntoView(run, "profile.entry.Numbers"));
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("profile.entry.Numbers"));
    ASSERT_TRUE(run.waitFor("pnmConvertLink")) << DesktopTest::readFile(run.probeFile());
    run.grab("e2e-numbers-01-page");

    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("pnmConvertLink"));
    // The numbers dialog's card over the page, titled by its convert page.
    ASSERT_TRUE(run.waitFor("pnmConvert")) << DesktopTest::readFile(run.probeFile());
    EXPECT_TRUE(run.waitForAnyText("Convert number")) << DesktopTest::readFile(run.probeFile());
    run.waitForChange(std::chrono::milliseconds(1000));
    run.grab("e2e-numbers-01a-convert-dialog");
    ASSERT_NO_FATAL_FAILURE(AccountRun::verifyNumber(run, *run.webApi, kConverted));
    const std::string converted = std::string("+1") + kConverted;
    ASSERT_TRUE(run.waitUntil([&] { return holds(converted, 1); })) << run.log();
    ASSERT_TRUE(run.waitFor("pnmNumber." + converted)) << DesktopTest::readFile(run.probeFile()) << run.log();
    run.grab("e2e-numbers-02-converted");

    // A second program signs in with the converted number: the account's, no sign-up.
    SignInRun::AppSide other(run, "tk-numbers-b");
    other.start();
    ASSERT_FALSE(other.display.empty());
    ASSERT_NO_FATAL_FAILURE(other.clickWhenShown("wizardContinue"));
    ASSERT_NO_FATAL_FAILURE(AccountRun::verifyNumber(other, *run.webApi, kConverted));
    ASSERT_TRUE(other.waitFor("signedIn")) << DesktopTest::readFile(other.probeFile()) << other.log();
    EXPECT_FALSE(other.find("signup"));
    EXPECT_TRUE(run.chat->waitSessions(me->id, 2, std::chrono::milliseconds(30000))) << "both are the account's";
    other.grab("e2e-numbers-03-signed-in-with-converted");
    other.stop();
}

} // namespace
