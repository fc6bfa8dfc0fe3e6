// Crashes of the UI module inside tallik of the test layout reach devservice's crash route.
#include "DesktopTest/Child.h"
#include "DesktopTest/FileWait.h"
#include "DevService/Crash/Module.h"
#include "DevService/Server.h"
#include "TestSupport/TestPaths.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/prctl.h>
#include <sys/stat.h>

namespace fs = std::filesystem;
using DesktopTest::Child;
using DesktopTest::readFile;
using nlohmann::json;

namespace {

// The crash route's settings and the program's TK_CRASH_TOKEN both get this value, so the two
// sides agree.
const std::string kToken(64, 'd');

// Runs the crash service inside the test process and the program as a child with its home under
// dir. The home lasts for the whole test, so a second run() finds the configuration and the crash
// reports the first one left.
class ShellCrash : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(serviceDir.empty() || dir.empty());
        for (const char* sub : {"/home", "/run"}) ASSERT_EQ(::mkdir((dir + sub).c_str(), 0700), 0);
        DevService::Server::Options o;
        o.dataDir = serviceDir;
        server = std::make_unique<DevService::Server>(o);
        DevService::Crash::Settings s;
        // Port 0 asks for a free port; the program is told the resulting address through
        // crash->url().
        s.port = 0;
        s.token = kToken;
        crash = DevService::Crash::install(*server, s);
        ASSERT_TRUE(crash);
        // The handler outlives the crashed program: it is reaped here.
        ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    }
    void TearDown() override
    {
        // The crash module goes before the server it was installed on.
        crash.reset();
        server.reset();
    }
    // Runs tallik of layout with script to its end, then waits for the handler it left.
    int run(const json& script, const std::string& layout = std::string(TK_BINARY_DIR) + "/testlayout")
    {
        // The temporary stream closes at the end of this statement, so the script is complete on
        // disk before the program starts.
        std::ofstream(dir + "/script.json") << script.dump();
        int status;
        {
            Child app({layout + "/tallik", "--separate-instance"},
                      {"HOME=" + dir + "/home", "XDG_RUNTIME_DIR=" + dir + "/run", "QT_QPA_PLATFORM=offscreen",
                       "TK_TESTUI_SCRIPT=" + dir + "/script.json", "TK_CRASH_URL=" + crash->url(),
                       "TK_CRASH_TOKEN=" + kToken, "TK_EXTRA_CA_FILE=" + server->certs().caCertPath()});
            status = app.wait();
        }
        int st;
        // The handler counts as a child because SetUp() made this process the subreaper. The loop
        // ends when no child is left, so tests can compare report counts right after run() without
        // polling. A child started elsewhere in the test and still running would hold it up.
        while (::waitpid(-1, &st, 0) > 0) {}
        return status;
    }
    std::string data() const { return dir + "/home/.tk"; }
    // Stores the answer to sending crash reports before the first start.
    void storeAnswer(const std::string& upload)
    {
        fs::create_directories(data());
        const std::string path = data() + "/Tallik.json";
        std::ofstream(path) << json{{"crash_reports", {{"upload", upload}}}}.dump();
        // Replaces the mode instead of adding to it: the file ends up as 0600 whatever the umask.
        fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    }
    std::string pending() const { return data() + "/crashpad/db/pending"; }

    TestSupport::TempDir serviceTmp{"desktop-shellcrash"}, tmp{"desktop-shellcrash"};
    std::string serviceDir = serviceTmp.path, dir = tmp.path;
    std::unique_ptr<DevService::Server> server;
    std::shared_ptr<DevService::Crash::Module> crash;
};

} // namespace

TEST_F(ShellCrash, TheModulesNullDereferenceAndAbortReachTheServiceWithAnnotationsAndLog)
{
    const struct {
        const char* how;
        int signal;
    } cases[] = {{"null", SIGSEGV}, {"abort", SIGABRT}};
    storeAnswer("send");
    // Home and service are shared by both cases, so the counts add up: 1 after "null", 2 after
    // "abort".
    size_t n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        int status = run({{"1", {{{"crash", c.how}}}}});
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        EXPECT_EQ(WTERMSIG(status), c.signal);
        ++n;
        // Has to stop the test on a mismatch, since back() below needs a report to exist.
        ASSERT_EQ(crash->reports().size(), n);
        const auto report = crash->reports().back();
        const std::string config = readFile(data() + "/Tallik.json");
        for (const char* name : {"app_name", "app_version", "installation_id"}) {
            const auto* part = report.part(name);
            ASSERT_NE(part, nullptr) << name;
            EXPECT_FALSE(part->data.empty()) << name;
        }
        // The token was checked at the upload (it was taken) and is never kept with the report.
        EXPECT_EQ(report.part("token"), nullptr);
        EXPECT_EQ(report.part("app_name")->data, "Tallik");
        // The id sent must be the one stored. An empty string would be found in any text, so this
        // relies on the non-empty check above.
        EXPECT_NE(config.find(report.part("installation_id")->data), std::string::npos);
        EXPECT_EQ(report.part("subscription_id"), nullptr); // none stored
        const auto* log = report.part("tallik-app.log");
        ASSERT_NE(log, nullptr);
        EXPECT_NE(log->data.find("Starting application"), std::string::npos);
        EXPECT_NE(report.part("upload_file_minidump"), nullptr);
        // A sent report has moved from pending to completed.
        EXPECT_EQ(DesktopTest::countEntries(data() + "/crashpad/db/pending"), 0u);
        EXPECT_EQ(DesktopTest::countEntries(data() + "/crashpad/db/completed"), n);
    }
}

TEST_F(ShellCrash, AReportWaitsForTheAnswerAskedAtTheNextStart)
{
    // The answer given in the UI, the number of reports that then arrive, and the word the
    // configuration keeps: "dontSend" sends 0 and is stored as "off".
    const struct {
        const char* answer;
        size_t sent;
        const char* stored;
    } cases[] = {{"send", 1, "send"}, {"dontSend", 0, "off"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        std::error_code ec;
        // Wipes the answer the previous case stored, so each case begins as a first start.
        fs::remove_all(data(), ec);
        // The service keeps its reports between cases: "send" goes from 0 to 1, "dontSend" starts
        // at 1 and stays there.
        const size_t before = crash->reports().size();
        // No answer stored: the crash's report stays on this machine.
        int status = run({{"1", {{{"crash", "null"}}}}});
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        EXPECT_EQ(crash->reports().size(), before);
        ASSERT_EQ(DesktopTest::countEntries(pending()), 1u);
        // The next start asks; the answer decides and is kept.
        status = run({{"1", {{{"crashConsent", c.answer}}, {{"send", "closeWindow"}}}}});
        ASSERT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_EQ(crash->reports().size(), before + c.sent);
        // Holds for both answers: a declined report leaves the pending folder too.
        EXPECT_EQ(DesktopTest::countEntries(pending()), 0u);
        const json config = json::parse(readFile(data() + "/Tallik.json"));
        EXPECT_EQ(config["crash_reports"]["upload"], c.stored);
        const std::string log = readFile(data() + "/tallik-app.log");
        EXPECT_NE(log.find("[crashpad] A crash report waits: asking whether to send it"), std::string::npos);
        // Compares two truth values: the line must be there when nothing was sent and absent when
        // the report was.
        EXPECT_EQ(log.find("[crashpad] Crash reports are turned off in the configuration") != std::string::npos,
                  c.sent == 0);
    }
}

// On a real display the question stays above the main window that comes up after it: until it is
// answered no crash handler runs.
TEST_F(ShellCrash, TheQuestionStandsAboveTheMainWindow)
{
    ASSERT_TRUE(WIFSIGNALED(run({{"1", {{{"crash", "null"}}}}})));
    ASSERT_EQ(DesktopTest::countEntries(pending()), 1u);
    // With -displayfd 1 the X server picks a free display number and writes it to its standard
    // output once it is ready, so readLine() below also waits for the server. A line of "99" gives
    // ":99".
    Child xvfb({"/usr/bin/Xvfb", "-displayfd", "1", "-screen", "0", "1280x800x24", "-nolisten", "tcp"});
    const std::string display = ":" + xvfb.readLine();
    ASSERT_NE(display, ":");
    // No steps: the program waits with its question open.
    std::ofstream(dir + "/script.json") << json{{"1", json::array()}}.dump();
    const std::string layout = std::string(TK_BINARY_DIR) + "/testlayout";
    // run() would wait for the program's end, but here it has to stay up with the question open,
    // on the X display instead of off screen.
    Child app({layout + "/tallik", "--separate-instance"},
              {"HOME=" + dir + "/home", "XDG_RUNTIME_DIR=" + dir + "/run", "QT_QPA_PLATFORM=xcb", "DISPLAY=" + display,
               "TK_TESTUI_SCRIPT=" + dir + "/script.json", "TK_CRASH_URL=" + crash->url(), "TK_CRASH_TOKEN=" + kToken,
               "TK_EXTRA_CA_FILE=" + server->certs().caCertPath()});
    // The root's children from the top of the stack down, until the question (420x170) is above
    // the main window after the main window is ready.
    std::vector<std::string> windows;
    // Each pass rebuilds the list, so after a timeout the checks below judge the last state seen.
    // A failed popen leaves the list empty and is tried again.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        windows.clear();
        if (FILE* list = ::popen(("/usr/bin/xwininfo -display " + display + " -root -children").c_str(), "r")) {
            char buf[512];
            while (std::fgets(buf, sizeof buf, list))
                if (std::strstr(buf, "\"Tallik\": (")) windows.emplace_back(buf);
            ::pclose(list);
        }
        const bool ready = readFile(data() + "/tallik-app.log").find("#1 is ready") != std::string::npos;
        // The leading space and the plus sign pin the whole size: "1420x170+" would not match.
        if (ready && windows.size() == 2 && windows[0].find(" 420x170+") != std::string::npos) break;
        ::usleep(100 * 1000);
    }
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_NE(windows[0].find(" 420x170+"), std::string::npos) << windows[0] << "\n" << windows[1];
    // The script has no step that closes the program, so it is killed, and before the display it
    // draws on.
    app.stop(SIGKILL);
    xvfb.stop();
    int st;
    while (::waitpid(-1, &st, 0) > 0) {}
}

TEST_F(ShellCrash, ReportsOlderThanThirtyDaysAreDeleted)
{
    // With an answer stored, the start does not stop to ask about the pending report; the script
    // has no step that would answer.
    storeAnswer("send");
    const std::string completed = data() + "/crashpad/db/completed";
    // A pending report that old was never allowed to leave: it goes too (a recent one is sent).
    fs::create_directories(pending() + "/stale/attachments");
    fs::last_write_time(pending() + "/stale/attachments",
                        fs::file_time_type::clock::now() - std::chrono::hours(31 * 24));
    // Set after the subfolder was made, because creating an entry renews the folder's own time.
    fs::last_write_time(pending() + "/stale", fs::file_time_type::clock::now() - std::chrono::hours(31 * 24));
    const auto now = fs::file_time_type::clock::now();
    // The ages lie a day to either side of the limit: 744 and 696 hours against 720.
    const struct {
        const char* id;
        std::chrono::hours age;
        bool stays;
    } reports[] = {{"old", std::chrono::hours(31 * 24), false}, {"recent", std::chrono::hours(29 * 24), true}};
    for (const auto& r : reports) {
        fs::create_directories(completed + "/" + r.id + "/attachments");
        std::ofstream(completed + "/" + r.id + "/minidump.tkd") << "dump";
        fs::last_write_time(completed + "/" + r.id, now - r.age);
    }
    int status = run({{"1", {{{"send", "closeWindow"}}}}});
    ASSERT_TRUE(WIFEXITED(status));
    for (const auto& r : reports) EXPECT_EQ(fs::exists(completed + "/" + r.id), r.stays) << r.id;
    EXPECT_FALSE(fs::exists(pending() + "/stale"));
}

TEST_F(ShellCrash, WithoutTheHandlerTheProgramSaysSoAndRunsOn)
{
    const std::string layout = dir + "/layout";
    // This layout gets the program and the UI module but no crash handler.
    fs::create_directories(layout + "/data");
    fs::copy_file(std::string(TK_BINARY_DIR) + "/testlayout/tallik", layout + "/tallik");
    fs::copy_file(std::string(TK_BINARY_DIR) + "/testlayout/data/libapp.so", layout + "/data/libapp.so");
    int status = run({{"1", {{{"send", "closeWindow"}}}}}, layout);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_NE(readFile(data() + "/tallik-app.log").find("[crashpad] Couldn't find crashpad handler"),
              std::string::npos);
    EXPECT_TRUE(crash->reports().empty());
}
