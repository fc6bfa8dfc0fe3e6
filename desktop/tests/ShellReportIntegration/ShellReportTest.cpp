// A problem report sent from the report dialog of tallik (test layout) reaches devservice's issue
// tracker, and the result dialog shows the tracker's issue id.
#include "DesktopTest/Child.h"
#include "DesktopTest/FileWait.h"
#include "DevService/Server.h"
#include "DevService/Tracker/IssueTracker.h"
#include "TestSupport/TestPaths.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <sys/stat.h>

namespace fs = std::filesystem;
using DesktopTest::Child;
using DesktopTest::readFile;
using nlohmann::json;

// The real program runs as a child process while the server and tracker live in the test process.
// The two ends are then checked separately: the trace written by the child for what the dialog
// showed, and tracker->issues() for what arrived.
TEST(ShellReport, TheDialogsReportReachesTheTrackerAndItsIssueIdIsShown)
{
    const TestSupport::TempDir serviceTmp("desktop-shellreport"), tmp("desktop-shellreport");
    const std::string &serviceDir = serviceTmp.path, &dir = tmp.path;
    ASSERT_FALSE(serviceDir.empty() || dir.empty());
    // The runtime folder has to be private to its owner, because Qt checks the mode of
    // XDG_RUNTIME_DIR.
    for (const char* sub : {"/home", "/run", "/trace"}) ASSERT_EQ(::mkdir((dir + sub).c_str(), 0700), 0);
    DevService::Server::Options o;
    o.dataDir = serviceDir;
    auto server = std::make_unique<DevService::Server>(o);
    auto tracker = std::make_shared<DevService::Tracker::IssueTracker>(*server, DevService::Tracker::Settings{});
    server->start();

    // The nested braces give an object whose key "1" holds an array of two steps: the first is
    // {"reportProblem": {contact, description}}, the second {"send": "closeWindow"}.
    const json script = {{"1",
                          {{{"reportProblem", {{"contact", "alice@example.com"}, {"description", "The list froze"}}}},
                           {{"send", "closeWindow"}}}}};
    // The temporary stream is destroyed at the end of the statement, so the script is flushed and
    // closed before the child starts.
    std::ofstream(dir + "/script.json") << script.dump();
    int status;
    {
        Child app({std::string(TK_BINARY_DIR) + "/testlayout/tallik", "--separate-instance"},
                  {"HOME=" + dir + "/home", "XDG_RUNTIME_DIR=" + dir + "/run", "QT_QPA_PLATFORM=offscreen",
                   "TK_TESTUI_SCRIPT=" + dir + "/script.json", "TK_TESTUI_TRACE_DIR=" + dir + "/trace",
                   "TK_TRACKER_URL=" + tracker->baseUrl(), "TK_TRACKER_USER=" + tracker->settings().user,
                   "TK_TRACKER_KEY=" + tracker->settings().key, "TK_EXTRA_CA_FILE=" + server->certs().caCertPath()});
        // The trace is read further down, so the child must have finished first.
        status = app.wait();
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    const json trace = json::parse(readFile(dir + "/trace/window-1.json"), nullptr, false);
    std::string shown;
    // The last reportResult event wins. With no such event the string stays empty and the
    // comparison fails with the whole trace printed.
    for (const json& e : trace["events"])
        if (e["event"] == "reportResult") shown = e["text"].get<std::string>();
    EXPECT_EQ(shown, "The issue has been reported. Issue ID: 57") << trace.dump();
    const auto issues = tracker->issues();
    // An assertion rather than an expectation, because the lines below index issues[0].
    ASSERT_EQ(issues.size(), 1u);
    EXPECT_NE(issues[0].body.find("The list froze"), std::string::npos) << issues[0].body;
    EXPECT_NE(issues[0].body.find("alice@example.com"), std::string::npos) << issues[0].body;

    server->stop(); // before the module its I/O thread may still call
    // The tracker was built on *server, so it is released before the server.
    tracker.reset();
    server.reset();
}
