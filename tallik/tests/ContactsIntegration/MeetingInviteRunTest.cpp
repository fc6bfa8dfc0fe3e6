// The meeting invitation of the real program under Xvfb, signed in to devservice as its demo
// account, whose persona has a number and whose meetings have a US and a UK dial-in number:
// Home → Schedule meeting → Share personal meeting info shows the page with the US number chosen,
// and its copy puts the exact invitation on the clipboard.
#include "SignInIntegration/SignInSteps.h"

#include "DevService/Chat/ServiceApi.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using SignInRun::AppRun;
using SignInRun::Control;

namespace {

// The shown controls of that name.
std::vector<Control> all(const AppRun& run, const std::string& name)
{
    std::vector<Control> out;
    for (const Control& c : run.controls())
        if (c.name == name) out.push_back(c);
    return out;
}

// The text the display's clipboard holds, or empty.
std::string clipboard(const AppRun& run)
{
    const std::string path = run.dir + "/clipboard.txt";
    DesktopTest::Child tool({"/bin/sh", "-c", "/usr/bin/xclip -o -selection clipboard > '" + path + "'"},
                            {"DISPLAY=" + run.display});
    tool.wait();
    return DesktopTest::readFile(path);
}

// The account's chat user (it takes the account's id) has a number of its own: meetings are for
// a persona with a number.
void giveTheAccountANumber(AppRun& run)
{
    run.chat->setUserProfile(static_cast<uint64_t>(run.webApi->demoSubscriptionId()),
                             R"({"phone_numbers":[{"country":"US","e164":"+12125550111","global":"+1 212-555-0111",)"
                             R"("local":"(212) 555-0111","name":"Main"}]})");
}

} // namespace

TEST(MeetingInviteRun, TheInvitePagePreselectsTheUsNumbersAndCopiesTheExactInvitation)
{
    AppRun run;
    ASSERT_FALSE(run.display.empty());
    run.chat->serviceApi().setDialIns({"US:+12125550123", "GB:+442071838750"});
    giveTheAccountANumber(run);
    run.start();
    ASSERT_NO_FATAL_FAILURE(SignInRun::signInByQr(run));

    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("mwButton.home"));
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("homeScheduleMeeting"));
    ASSERT_TRUE(run.waitForText("menuText", "Share personal meeting info")) << DesktopTest::readFile(run.probeFile());
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("menuText"));
    ASSERT_TRUE(run.waitFor("page.inviteToMeeting")) << DesktopTest::readFile(run.probeFile()) << run.log();
    ASSERT_TRUE(run.waitFor("inviteUrl")) << DesktopTest::readFile(run.probeFile()) << run.log();
    // The US number only is chosen.
    ASSERT_TRUE(run.waitUntil([&] { return all(run, "dialCountry").size() == 1; }))
        << DesktopTest::readFile(run.probeFile());
    EXPECT_EQ(all(run, "dialCountry")[0].text, "United States") << DesktopTest::readFile(run.probeFile());
    run.grab("e2e-meeting-invite-01-page");

    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("inviteCopy"));
    ASSERT_TRUE(run.waitForText("inviteCopy", "Copied to clipboard!")) << DesktopTest::readFile(run.probeFile());
    EXPECT_EQ(clipboard(run), "Demo User is inviting you to join Tallik Phone Meeting.\n\n"
                              "Meeting link: " + run.server->baseUrl() + "/meet/1\n\n"
                              "To call by phone use any of the numbers below and enter 1 when prompted.\n"
                              "United States: +12125550123\n");
    run.stop();
}
