// The real program under Xvfb, driven as a person would: clicks and keys at the places the UI
// probe reports, codes as devservice issues them.
#include "AppRun.h"
#include "SignInSteps.h"
#include "DevService/WebApi/UiRoutes.h"

#include <QImage>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <vector>

namespace {

using SignInRun::AppRun;
using SignInRun::clickWhenShown;
using SignInRun::Control;
using SignInRun::signInByQr;

constexpr const char* kNewNumber = "2025550143";
constexpr const char* kKnownNumber = "2025550188";
constexpr const char* kNewNumberE164 = "+12025550143";

// The lines of a log that hold what.
std::string grepLog(const std::string& log, const std::string& what)
{
    std::string out = "\n";
    size_t at = 0;
    while (at < log.size()) {
        const size_t nl = std::min(log.find('\n', at), log.size());
        const std::string line = log.substr(at, nl - at);
        if (line.find(what) != std::string::npos) out += line + "\n";
        at = nl + 1;
    }
    return out;
}

// A small red picture, as a person's photo stands in.
bool writePicture(const std::string& path)
{
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(QColor(0xFF, 0x30, 0x30));
    return image.save(QString::fromStdString(path), "PNG");
}

// From the first start to the code step: the carousel's Continue, the number, its Continue.
void enterNumber(AppRun& run, const std::string& number)
{
    ASSERT_NO_FATAL_FAILURE(clickWhenShown(run, "wizardContinue"));
    ASSERT_NO_FATAL_FAILURE(clickWhenShown(run, "phoneNumberField"));
    run.type(number);
    ASSERT_TRUE(run.waitForText("phoneNumberField", number));
    ASSERT_NO_FATAL_FAILURE(clickWhenShown(run, "continueButton"));
    ASSERT_TRUE(run.waitFor("pinCodeField")) << DesktopTest::readFile(run.probeFile());
}

TEST(SignInRun, AFreshHomeStartsOnTheWelcomeCarousel)
{
    AppRun run;
    ASSERT_FALSE(run.display.empty()) << "Xvfb gave no display";
    run.start();
    const auto signIn = run.waitFor("signIn");
    ASSERT_TRUE(signIn) << run.log();
    EXPECT_GT(signIn->w, 0);
    ASSERT_TRUE(run.waitFor("wizardContinue"));
    run.grab("e2e-01-welcome");
    // Windows 2 and 3 start hidden beside it and log their start.
    for (const char* line : {"Starting the application [", "Starting the conf with []", "Starting the call with []"})
        EXPECT_TRUE(run.waitForLog(line)) << line << "\n" << run.log();
    EXPECT_FALSE(run.find("appWindow", 2)) << "the conference window is hidden";
    EXPECT_FALSE(run.find("appWindow", 3)) << "the incoming-call window is hidden";
}

TEST(SignInRun, ANewNumberSignsUpWithItsCodeAndTheNextRunGoesStraightToTheMainWindow)
{
    AppRun run;
    ASSERT_FALSE(run.display.empty());
    run.start();
    ASSERT_NO_FATAL_FAILURE(enterNumber(run, kNewNumber));
    run.grab("e2e-02-code-step");

    const std::optional<std::string> code = run.webApi->verificationCode(kNewNumberE164);
    ASSERT_TRUE(code) << "devservice issued no code for " << kNewNumberE164;
    // A wrong code first: the field says so and takes the right one after.
    const std::string wrong = *code == "000000" ? "111111" : "000000";
    ASSERT_NO_FATAL_FAILURE(clickWhenShown(run, "pinCodeField"));
    run.type(wrong);
    ASSERT_TRUE(run.waitForText("codeError", "Invalid code")) << DesktopTest::readFile(run.probeFile());
    run.grab("e2e-03-invalid-code");
    // Shown for 2 s, then the field is empty and takes digits again.
    ASSERT_TRUE(run.waitGone("codeError"));
    ASSERT_NO_FATAL_FAILURE(clickWhenShown(run, "pinCodeField"));
    run.type(*code);

    ASSERT_TRUE(run.waitFor("signup")) << "a number without an account signs up\n"
                                       << DesktopTest::readFile(run.probeFile());
    EXPECT_EQ(run.log().find(*code), std::string::npos) << "the code never reaches the log";
    ASSERT_NO_FATAL_FAILURE(clickWhenShown(run, "signupName"));
    run.type("Ann");
    ASSERT_TRUE(run.waitForText("signupName", "Ann"));
    // A picture from the file dialog (the toolkit's own dialog, its file name field focused).
    const std::string picture = run.dir + "/ann.png";
    ASSERT_TRUE(writePicture(picture));
    ASSERT_NO_FATAL_FAILURE(clickWhenShown(run, "cameraBadge"));
    // The keys go to the dialog once it holds the input focus (the window shows before the
    // toolkit gives it the focus).
    ASSERT_EQ(run.xdotool({"search", "--sync", "--onlyvisible", "--name", "^Choose your profile image$", "windowfocus", "--sync"}), 0);
    run.type(picture);
    run.xdotool({"key", "Return"});
    ASSERT_TRUE(run.waitGoneWindow("^Choose your profile image$"));
    run.grab("e2e-04-sign-up");
    const size_t before = run.webApi->requestLog().size();
    ASSERT_NO_FATAL_FAILURE(clickWhenShown(run, "signupGo"));

    ASSERT_TRUE(run.waitFor("signedIn")) << ::testing::PrintToString(run.webApi->requestLog()) << "\n"
                                         << DesktopTest::readFile(run.probeFile());
    ASSERT_TRUE(run.waitFor("mwLeftPanel"));
    EXPECT_FALSE(run.find("connectionStatusBar")) << "connected: the bar is hidden";
    // The picture chosen at sign-up is the own avatar of the header (not its placeholder).
    const auto ownPicture = [&run] {
        return run.waitUntil([&run] {
            const auto block = run.find("personaAvatar");
            if (!block) return false;
            for (const Control& c : run.controls())
                if (c.name == "avatarPicture" && c.x >= block->x && c.y >= block->y && c.x + c.w <= block->x + block->w &&
                    c.y + c.h <= block->y + block->h)
                    return true;
            return false;
        });
    };
    EXPECT_TRUE(ownPicture()) << DesktopTest::readFile(run.probeFile());
    run.grab("e2e-05-signed-in");
    {
        const std::vector<std::string> all = run.webApi->requestLog();
        const std::vector<std::string> log(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
        const auto at = [&](const std::string& what) {
            for (size_t i = 0; i < log.size(); ++i)
                if (log[i].find(what) != std::string::npos) return static_cast<int>(i);
            return -1;
        };
        // The account, the picture's upload, then its address on the account.
        const int signup = at("POST /api/v4/tallik/subscriptions"), upload = at("POST /api/v4/storage/upload"),
                  patch = at("PATCH /api/v4/tallik/subscriptions/");
        EXPECT_GE(signup, 0) << ::testing::PrintToString(log);
        EXPECT_GT(upload, signup) << ::testing::PrintToString(log);
        EXPECT_GT(patch, upload) << ::testing::PrintToString(log) << grepLog(run.log(), "storage");
    }
    const std::string config = run.dir + "/home/.tk/Tallik.json";
    struct stat st {};
    ASSERT_EQ(::stat(config.c_str(), &st), 0) << "the identity is stored";
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_NE(DesktopTest::readFile(config).find("\"identity\""), std::string::npos);

    // Each left-panel button selects its page.
    for (const char* page : {"phone", "contacts", "chat", "groups", "profile", "settings", "home"}) {
        SCOPED_TRACE(page);
        ASSERT_NO_FATAL_FAILURE(clickWhenShown(run, std::string("mwButton.") + page));
        EXPECT_TRUE(run.waitFor(std::string("page.") + page)) << DesktopTest::readFile(run.probeFile());
    }

    run.stop();
    // The stop wrote every line the program logged: the code is in none of them.
    EXPECT_EQ(run.log().find(*code), std::string::npos) << "the code never reaches the log";
    run.start();
    ASSERT_TRUE(run.waitFor("signedIn")) << "the stored identity skips sign-in\n" << run.log();
    EXPECT_FALSE(run.find("signIn"));
    EXPECT_TRUE(ownPicture()) << "and after the restart\n" << DesktopTest::readFile(run.probeFile());
    EXPECT_TRUE(run.waitFor("homeRegularsText"));
    run.grab("e2e-06-restarted");
}

TEST(SignInRun, AScannedQrCodeSignsInTheDemoAccount)
{
    AppRun run;
    ASSERT_FALSE(run.display.empty());
    run.start();
    ASSERT_NO_FATAL_FAILURE(signInByQr(run, "e2e-06-qr"));
    run.grab("e2e-07-qr-signed-in");
}

TEST(SignInRun, ALostConnectionShowsConnectingThenTheRedLinkWhoseClickReconnects)
{
    AppRun run;
    ASSERT_FALSE(run.display.empty());
    run.start();
    ASSERT_NO_FATAL_FAILURE(signInByQr(run));
    ASSERT_TRUE(run.chat->waitSessions(uint64_t(run.webApi->demoSubscriptionId()), 1, std::chrono::seconds(30)));
    EXPECT_FALSE(run.find("connectionStatusBar"));
    // Every session ends and each new one drops at its first request: the client keeps failing.
    run.chat->dropOnNext(1000000);
    run.chat->dropAll();
    ASSERT_TRUE(run.waitForText("connectionStatusBar", "Connecting")) << DesktopTest::readFile(run.probeFile());
    run.grab("e2e-08-connecting");
    const auto link = run.waitFor("reconnectLink", 1, std::chrono::seconds(30));
    ASSERT_TRUE(link) << DesktopTest::readFile(run.probeFile());
    EXPECT_NE(link->text.find("click here to reconnect"), std::string::npos) << link->text;
    run.grab("e2e-09-reconnect-link");
    run.chat->dropOnNext(0);
    run.click(*link);
    ASSERT_TRUE(run.waitForText("connectionStatusBar", "Connected")) << DesktopTest::readFile(run.probeFile());
    run.grab("e2e-10-connected");
    EXPECT_TRUE(run.waitGone("connectionStatusBar")) << "the bar slides out";
}

TEST(SignInRun, ABlockedAccountShowsTheSuspendedNotice)
{
    AppRun run;
    ASSERT_FALSE(run.display.empty());
    run.start();
    ASSERT_NO_FATAL_FAILURE(signInByQr(run));
    run.chat->blockAccount(run.webApi->demoSubscriptionId(), "fraud");
    ASSERT_TRUE(run.waitFor("logoutButton")) << DesktopTest::readFile(run.probeFile());
    const auto support = run.find("supportLine");
    ASSERT_TRUE(support);
    EXPECT_NE(support->text.find("support@localhost"), std::string::npos) << support->text;
    run.grab("e2e-11-suspended");
}


TEST(SignInRun, AKnownNumberSignsInWithItsCodeWithoutSigningUp)
{
    AppRun run;
    ASSERT_FALSE(run.display.empty());
    run.webApi->createAccount(std::string("+1") + kKnownNumber, "Ben");
    run.start();
    ASSERT_NO_FATAL_FAILURE(enterNumber(run, kKnownNumber));
    const std::optional<std::string> code = run.webApi->verificationCode(std::string("+1") + kKnownNumber);
    ASSERT_TRUE(code);
    ASSERT_NO_FATAL_FAILURE(clickWhenShown(run, "pinCodeField"));
    run.type(*code);
    ASSERT_TRUE(run.waitFor("signedIn")) << DesktopTest::readFile(run.probeFile());
    EXPECT_FALSE(run.find("signup"));
}

TEST(SignInRun, ARevokedDeviceIsLoggedOutAndTheRestartedProgramAsksToSignIn)
{
    AppRun run;
    ASSERT_FALSE(run.display.empty());
    run.start();
    ASSERT_NO_FATAL_FAILURE(signInByQr(run));
    const pid_t first = run.probedProcess();
    run.webApi->revokeSessions(run.webApi->demoSubscriptionId());
    run.chat->dropAll();
    ASSERT_TRUE(run.waitForAnyText("You've been logged out from this device"))
        << DesktopTest::readFile(run.probeFile());
    run.grab("e2e-12-logged-out");
    ASSERT_NO_FATAL_FAILURE(clickWhenShown(run, "warningAction"));
    // The program restarts with the identity cleared: the new process shows the sign-in screen.
    run.waitUntil([&] { return run.probedProcess() != first && run.find("signIn"); });
    EXPECT_NE(run.probedProcess(), first) << "a new process";
    EXPECT_TRUE(run.find("signIn")) << DesktopTest::readFile(run.probeFile());
}

TEST(SignInRun, TheAccountFlagAndTheUpgradeBlockShowTheirNotices)
{
    AppRun run;
    ASSERT_FALSE(run.display.empty());
    run.webApi->setFraudDetected("warning");
    run.start();
    // The notice takes the signed-in layout's place once the flag is known.
    ASSERT_NO_FATAL_FAILURE(signInByQr(run, nullptr, "understandButton"));
    run.grab("e2e-13-account-warning");
    ASSERT_NO_FATAL_FAILURE(clickWhenShown(run, "understandButton"));
    ASSERT_TRUE(run.waitFor("mwLeftPanel")) << "acknowledged: the signed-in layout";
    run.chat->blockAccount(run.webApi->demoSubscriptionId(), "upgrade_required");
    ASSERT_TRUE(run.waitForAnyText("Upgrade required")) << DesktopTest::readFile(run.probeFile());
    run.grab("e2e-14-upgrade-required");
}


TEST(SignInRun, ACallChallengeShowsItsDigitsWrongNumberGoesBackAndTheAnsweredCallVerifies)
{
    AppRun run;
    ASSERT_FALSE(run.display.empty());
    run.webApi->setCountryChannels("US", {"pstn_challenge"});
    run.start();
    ASSERT_NO_FATAL_FAILURE(clickWhenShown(run, "wizardContinue"));
    ASSERT_NO_FATAL_FAILURE(clickWhenShown(run, "phoneNumberField"));
    run.type(kNewNumber);
    ASSERT_TRUE(run.waitForText("phoneNumberField", kNewNumber));
    ASSERT_NO_FATAL_FAILURE(clickWhenShown(run, "continueButton"));
    auto digits = run.waitFor("challengeCode");
    ASSERT_TRUE(digits) << DesktopTest::readFile(run.probeFile());
    run.grab("e2e-15-call-challenge");

    // "Wrong number?" starts over at an empty number.
    ASSERT_NO_FATAL_FAILURE(clickWhenShown(run, "wrongNumber"));
    ASSERT_TRUE(run.waitGone("challengeCode")) << DesktopTest::readFile(run.probeFile());
    const auto field = run.waitFor("phoneNumberField");
    ASSERT_TRUE(field);
    EXPECT_EQ(field->text, "");
    ASSERT_NO_FATAL_FAILURE(clickWhenShown(run, "phoneNumberField"));
    run.type(kNewNumber);
    ASSERT_TRUE(run.waitForText("phoneNumberField", kNewNumber));
    ASSERT_NO_FATAL_FAILURE(clickWhenShown(run, "continueButton"));
    ASSERT_TRUE(run.waitFor("challengeCode")) << DesktopTest::readFile(run.probeFile());

    // The service's call is answered: the held check of the latest session passes.
    const std::string session = run.server->call([&] {
        auto rows = run.server->store().query(
            "SELECT session_id FROM webapi_challenges WHERE phone = ? ORDER BY rowid DESC LIMIT 1", {kNewNumberE164});
        return rows.empty() ? std::string() : DevService::Store::text(rows[0][0]);
    });
    ASSERT_FALSE(session.empty());
    run.webApi->completeChallenge(session);
    ASSERT_TRUE(run.waitFor("signup")) << DesktopTest::readFile(run.probeFile());
}


TEST(SignInRun, ACaptchaChannelOpensThePuzzleInTheBrowserAndTheSolvedAnswerGetsTheCode)
{
    AppRun run;
    ASSERT_FALSE(run.display.empty());
    run.webApi->setCountryChannels("US", {"sms"}, {"sms"});
    run.webApi->ui().setCaptchaPolls(100000);
    // The desktop's opener is a stand-in on PATH that writes down what it was given.
    const std::string bin = run.dir + "/bin", opened = run.dir + "/opened.txt";
    std::filesystem::create_directories(bin);
    {
        std::ofstream script(bin + "/xdg-open");
        script << "#!/bin/sh\necho \"$1\" >> '" << opened << "'\n";
    }
    std::filesystem::permissions(bin + "/xdg-open", std::filesystem::perms::owner_all);
    run.start({"PATH=" + bin + ":" + std::string(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin")});
    ASSERT_NO_FATAL_FAILURE(clickWhenShown(run, "wizardContinue"));
    ASSERT_NO_FATAL_FAILURE(clickWhenShown(run, "phoneNumberField"));
    run.type(kNewNumber);
    ASSERT_TRUE(run.waitForText("phoneNumberField", kNewNumber));
    ASSERT_NO_FATAL_FAILURE(clickWhenShown(run, "continueButton"));
    ASSERT_TRUE(DesktopTest::waitForText(opened, "https://", std::chrono::seconds(60)))
        << "the puzzle's page was opened\n"
        << DesktopTest::readFile(run.probeFile());
    const std::string url = DesktopTest::readFile(opened);
    run.grab("e2e-16-captcha-waiting");
    EXPECT_FALSE(run.webApi->verificationCode(kNewNumberE164)) << "no code before the puzzle is solved";
    // The person solves the puzzle in the browser: the session is the last segment of the page.
    std::string session = url.substr(0, url.find_last_not_of("\n") + 1);
    session = session.substr(session.find_last_of("/=") + 1);
    run.webApi->ui().solveCaptcha(session);
    ASSERT_TRUE(run.waitFor("pinCodeField")) << url << "\n" << DesktopTest::readFile(run.probeFile());
    EXPECT_TRUE(run.webApi->verificationCode(kNewNumberE164)) << "the answer was taken";
}


TEST(SignInRun, AnExpiredQrSessionAsksWhetherThePersonIsStillThere)
{
    AppRun run;
    ASSERT_FALSE(run.display.empty());
    run.start();
    ASSERT_NO_FATAL_FAILURE(clickWhenShown(run, "wizardContinue"));
    ASSERT_NO_FATAL_FAILURE(clickWhenShown(run, "phoneToQR"));
    // An hour later on the service's clock the session has expired: the held pull says so. The
    // clock moves only once the pull is held: a pull sent after it would be refused for its time.
    ASSERT_FALSE(run.heldQrSession().empty()) << DesktopTest::readFile(run.probeFile());
    run.webApi->setClockSkew(3600);
    ASSERT_TRUE(run.waitForAnyText("Are you still there?", 1, std::chrono::seconds(90)))
        << DesktopTest::readFile(run.probeFile());
    run.grab("e2e-17-qr-expired");
}

} // namespace
