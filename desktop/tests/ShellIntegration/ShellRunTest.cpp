// The program "tallik" of the test layout (the test UI module as data/libapp.so), run off screen
// with a home folder of its own.
#include "DesktopTest/Child.h"
#include "DesktopTest/FileWait.h"
#include "DesktopTest/Wav.h"
#include "TestSupport/PulseServer.h"
#include "TestSupport/TempDir.h"
#include "TestSupport/TestPaths.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <map>

using DesktopTest::Child;
using DesktopTest::readFile;
using DesktopTest::waitForText;
using nlohmann::json;

namespace {

class ShellRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(dir.empty());
        for (const char* sub : {"/home", "/run", "/trace"}) ASSERT_EQ(::mkdir((dir + sub).c_str(), 0700), 0);
    }
    std::unique_ptr<Child> start(const json& script, std::vector<std::string> args = {},
                                 const std::vector<std::string>& env = {})
    {
        std::ofstream(dir + "/script.json") << script.dump();
        std::vector<std::string> argv{std::string(TK_BINARY_DIR) + "/testlayout/tallik"};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<std::string> vars{"HOME=" + dir + "/home", "XDG_RUNTIME_DIR=" + dir + "/run",
                                      "QT_QPA_PLATFORM=offscreen", "TK_TESTUI_TRACE_DIR=" + dir + "/trace",
                                      "TK_TESTUI_SCRIPT=" + dir + "/script.json"};
        vars.insert(vars.end(), env.begin(), env.end());
        return std::make_unique<Child>(argv, vars);
    }
    json trace(int window)
    {
        return json::parse(readFile(dir + "/trace/window-" + std::to_string(window) + ".json"), nullptr, false);
    }
    std::string logPath() const { return dir + "/home/.tk/tallik-app.log"; }
    static std::vector<std::string> events(const json& t)
    {
        std::vector<std::string> out;
        if (!t.is_object()) return out;
        for (const json& e : t["events"]) {
            std::string s = e["event"].get<std::string>();
            if (e.contains("method")) s += " " + e["method"].get<std::string>();
            if (e.contains("kind")) s += " " + e["kind"].get<std::string>();
            out.push_back(s);
        }
        return out;
    }
    static bool has(const std::vector<std::string>& v, const std::string& s)
    {
        return std::find(v.begin(), v.end(), s) != v.end();
    }

    TestSupport::TempDir tmp{"desktop-shell"};
    std::string dir = tmp.path;
};

} // namespace

TEST_F(ShellRun, WindowsComeUpOneAfterAnotherAndClosingTheMainWindowEndsTheRunInOrder)
{
    json script = {
        {"1",
         {{{"send", "createWindow"}, {"args", {{"name", "extra"}, {"params", "p1"}}}},
          {{"waitForWindow", 3}},
          {{"waitForWindow", 4}},
          {{"send", "noSuchMethod"}},
          {{"send", "closeWindow"}}}},
        {"2", {{{"send", "hideWindow"}}}},
        {"3", {{{"shape", true}}}},
    };
    auto app = start(script, {"--separate-instance"});
    int status = app->wait();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    // Each window's module instance got its entry arguments and painted a first frame.
    const json t1 = trace(1), t2 = trace(2), t3 = trace(3), t4 = trace(4);
    EXPECT_EQ(t1["args"], json::array());
    EXPECT_EQ(t2["args"], json::array({"conf", "2", ""}));
    EXPECT_EQ(t3["args"], json::array({"call", "3", ""}));
    EXPECT_EQ(t4["args"], json::array({"extra", "4", "p1"}));
    for (const json* t : {&t1, &t2, &t3, &t4}) EXPECT_TRUE(has(events(*t), "painted")) << t->dump();
    // Window 1 is shown, 2 stays hidden and 3 is never shown.
    EXPECT_TRUE(has(events(t1), "shown"));
    EXPECT_FALSE(has(events(t2), "shown"));
    EXPECT_FALSE(has(events(t3), "shown"));
    EXPECT_TRUE(has(events(t2), "reply hideWindow success"));
    // Window 3 is a frameless on-top tool window, a 600 square with rounded corners.
    json shape;
    for (const json& e : t3["events"])
        if (e["event"] == "shape") shape = e;
    ASSERT_TRUE(shape.is_object()) << t3.dump();
    EXPECT_EQ(shape["size"], json::array({600, 600}));
    EXPECT_EQ(shape["mask"], json::array({0, 0, 600, 600}));
    EXPECT_FALSE(shape["maskHasCorner"].get<bool>());
    EXPECT_TRUE(shape["maskHasCentre"].get<bool>());
    EXPECT_TRUE(shape["frameless"].get<bool>());
    EXPECT_TRUE(shape["onTop"].get<bool>());
    EXPECT_TRUE(shape["tool"].get<bool>());
    EXPECT_TRUE(has(events(t1), "reply createWindow success"));
    EXPECT_TRUE(has(events(t1), "reply noSuchMethod notImplemented"));
    // The loop ends before the reply could come back.
    EXPECT_TRUE(has(events(t1), "send closeWindow"));
    EXPECT_TRUE(has(events(t1), "destroyed"));

    // The secondary windows are made one after the other, each after the previous one's frame.
    const std::string log = readFile(logPath());
    // The start's version line names the platform word the service hears.
    const size_t version = log.find("DesktopApplication version: ");
    ASSERT_NE(version, std::string::npos) << log;
    const std::string versionLine = log.substr(version, log.find('\n', version) - version);
    EXPECT_NE(versionLine.find(" on win "), std::string::npos) << versionLine;
    const size_t ready1 = log.find("#1 is ready"), make2 = log.find("#2 do create window"),
                 ready2 = log.find("#2 is ready"), make3 = log.find("#3 do create window");
    ASSERT_NE(ready1, std::string::npos);
    EXPECT_LT(ready1, make2);
    EXPECT_LT(make2, ready2);
    EXPECT_LT(ready2, make3);
    EXPECT_NE(log.find("Unknown method [noSuchMethod] call on main channel"), std::string::npos);
    // The VoIP service started for the call sessions' legs and stopped before the engine thread.
    EXPECT_NE(log.find("Start VOIP service"), std::string::npos);
    EXPECT_EQ(log.find("VoIP service did not start"), std::string::npos);
    EXPECT_LT(log.find("Stop VOIP service"), log.find("Stop main engine thread"));
    // The stop ran in order and its last line is the end mark with no restart.
    EXPECT_LT(log.find("Stop main engine thread"), log.rfind("FINISHED []"));
    std::string last = log.substr(log.rfind('\n', log.size() - 2) + 1);
    EXPECT_NE(last.find("FINISHED []"), std::string::npos) << last;
}

TEST_F(ShellRun, TheMainWindowsUiHearsItsActivationThroughItsLink)
{
    json script = {{"1", {{{"activate", true}}, {{"waitForRequest", 7}}, {{"send", "closeWindow"}}}}};
    auto app = start(script, {"--separate-instance"});
    int status = app->wait();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::vector<std::string> payloads;
    const json t1 = trace(1);
    for (const json& e : t1["events"])
        if (e["event"] == "request" && e["code"] == 7) {
            EXPECT_EQ(e["sender"], 0);
            EXPECT_EQ(e["requestId"], 0);
            payloads.push_back(e["payload"].get<std::string>());
        }
    ASSERT_FALSE(payloads.empty()) << t1.dump();
    EXPECT_EQ(payloads.front(), "1");
}

TEST_F(ShellRun, TheUiReadsTheShellsSettingsButNoCredential)
{
    json script = {{"1",
                    {{{"setting", "TK_WEB_SITE_URL"}},
                     {{"setting", "TK_USER_LINK_HOST_PREFIXES"}},
                     {{"setting", "TK_API_CLIENT_SECRET"}},
                     {{"setting", "TK_NO_SUCH_SETTING"}},
                     {{"send", "closeWindow"}}}}};
    auto app = start(script, {"--separate-instance"},
                     {"TK_WEB_SITE_URL=https://site.test", "TK_USER_LINK_HOST_PREFIXES=" + std::string(100, 'p'),
                      "TK_API_CLIENT_SECRET=s3cret"});
    int status = app->wait();
    ASSERT_TRUE(WIFEXITED(status));
    std::map<std::string, json> seen;
    const json t1 = trace(1);
    for (const json& e : t1["events"])
        if (e["event"] == "setting") seen[e["name"].get<std::string>()] = e["value"];
    ASSERT_EQ(seen.size(), 4u) << t1.dump();
    EXPECT_EQ(seen["TK_WEB_SITE_URL"], "https://site.test");
    EXPECT_EQ(seen["TK_USER_LINK_HOST_PREFIXES"], std::string(100, 'p')) << "longer than the first buffer";
    EXPECT_TRUE(seen["TK_API_CLIENT_SECRET"].is_null());
    EXPECT_TRUE(seen["TK_NO_SUCH_SETTING"].is_null());
}

TEST_F(ShellRun, ARestartRequestStartsTheProgramAgainAfterTheStop)
{
    json script = {{"1", {{{"restartOnce", dir + "/restarted"}}, {{"send", "closeWindow"}}}}};
    auto app = start(script);
    int status = app->wait();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The first run ends naming the program it starts again; the new run closes its window.
    const std::string exe = std::string(TK_BINARY_DIR) + "/testlayout/tallik";
    ASSERT_TRUE(waitForText(logPath(), "FINISHED []")) << readFile(logPath());
    const std::string log = readFile(logPath());
    const size_t restartMark = log.find("FINISHED [" + exe + "]");
    ASSERT_NE(restartMark, std::string::npos) << log;
    EXPECT_LT(restartMark, log.find("FINISHED []"));
    EXPECT_NE(log.find("Starting application", restartMark), std::string::npos);
    // The stop ends the main window's UI instance before the engine thread, which its session
    // needs to close.
    const size_t destroyed = log.find("#1 destroy");
    ASSERT_NE(destroyed, std::string::npos) << log;
    EXPECT_LT(destroyed, log.find("Stop main engine thread"));
    EXPECT_LT(log.find("Stop main engine thread"), restartMark);
    EXPECT_NE(readFile(dir + "/trace/window-1.json").find("\"restarted\""), std::string::npos);
}

TEST_F(ShellRun, ASecondStartHandsItsCommandLineToTheFirstAndExitsZero)
{
    auto first = start(json::object());
    ASSERT_TRUE(waitForText(dir + "/trace/window-1.json", "\"painted\""));
    auto second = start(json::object(), {"tallik://-t%20123456"});
    int status = second->wait();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(waitForText(logPath(), "Command line from another instance <20 bytes>"));
    // The link reaches the first's link handler, also in the desktop entry's form.
    EXPECT_TRUE(waitForText(logPath(), "SchemeHandler process command line [<20 bytes>]"));
    status = start(json::object(), {"--", "tallik://chat?id=7"})->wait();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(waitForText(logPath(), "SchemeHandler process command line [<21 bytes>]"));
    // A link that merely contains the skip option is handed over too.
    auto third = start(json::object(), {"tallik://x?--separate-instance"});
    status = third->wait();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(waitForText(logPath(), "Command line from another instance <30 bytes>"));
    // The handed-over lines themselves never reach the log.
    for (const char* line : {"-t%20123456", "x?--separate-instance"})
        EXPECT_EQ(readFile(logPath()).find(line), std::string::npos) << line;

    // Killed, the first leaves its queue behind; the next start takes over and runs.
    first->stop(SIGKILL);
    std::filesystem::remove_all(dir + "/trace");
    std::filesystem::create_directory(dir + "/trace");
    auto next = start(json::object());
    EXPECT_TRUE(waitForText(dir + "/trace/window-1.json", "\"painted\""));
    next->stop(SIGKILL);
}

// The first start's link goes to the link handler, never to the UI: three arguments (a kind, an id
// and a payload) do not make the main window another kind of window. The desktop entry that hands
// links to this program is installed.
TEST_F(ShellRun, TheFirstStartsArgumentsGoToTheLinkHandlerNotTheUi)
{
    json script = {{"1", {{{"send", "closeWindow"}}}}};
    auto app = start(script, {"conf", "2", "tallik://-t%20x"});
    int status = app->wait();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(trace(1)["args"], json::array());
    const std::string log = readFile(logPath());
    EXPECT_NE(log.find("SchemeHandler process command line [<22 bytes>]"), std::string::npos) << log;
    const std::string entry = readFile(dir + "/home/.local/share/applications/tallik.desktop");
    EXPECT_NE(entry.find("\nExec=\"" + std::string(TK_BINARY_DIR) + "/testlayout/tallik\" -- %u\n"), std::string::npos)
        << entry;
    EXPECT_NE(entry.find("\nMimeType=x-scheme-handler/tallik;x-scheme-handler/tel;\n"), std::string::npos) << entry;
}

// Without a single-instance guard a start keeps no command line: a separate instance's link
// reaches no link handler.
TEST_F(ShellRun, ASeparateInstanceLeavesItsLinkAlone)
{
    json script = {{"1", {{{"send", "closeWindow"}}}}};
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--separate-instance", "tallik://-t%20x"},
          std::vector<std::string>{"tallik://-t%20x", "--separate-instance"}}) {
        std::filesystem::remove(logPath());
        int status = start(script, args)->wait();
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        const std::string log = readFile(logPath());
        ASSERT_NE(log.find("Starting application"), std::string::npos) << log;
        EXPECT_EQ(log.find("SchemeHandler process command line"), std::string::npos) << log;
    }
}

TEST_F(ShellRun, TheMainWindowsPlacementIsSavedAndRestoredAndAGoneMonitorRecentres)
{
    // The last place the window recorded.
    auto geometry = [this] {
        const json t = trace(1);
        json rect;
        for (const json& e : t["events"])
            if (e["event"] == "geometry") rect = e["rect"];
        return rect;
    };
    json first = {{"1", {{{"moveWindow", {40, 30}}}, {{"geometry", true}}, {{"send", "closeWindow"}}}}};
    ASSERT_EQ(WEXITSTATUS(start(first, {"--separate-instance"})->wait()), 0);
    const json placed = geometry();
    ASSERT_TRUE(placed.is_array());
    const std::string config = readFile(dir + "/home/.tk/Tallik.json");
    EXPECT_NE(config.find("\"placement\""), std::string::npos) << config;

    json second = {{"1", {{{"geometry", true}}, {{"send", "closeWindow"}}}}};
    ASSERT_EQ(WEXITSTATUS(start(second, {"--separate-instance"})->wait()), 0);
    EXPECT_EQ(geometry(), placed);

    // A stored corner on no monitor: centred on the primary one, and stored so.
    std::string moved = readFile(dir + "/home/.tk/Tallik.json");
    const size_t at = moved.find("\"x\": \"" + std::to_string(placed[0].get<int>()) + "\"");
    ASSERT_NE(at, std::string::npos) << moved;
    moved.replace(at, moved.find(',', at) - at, "\"x\": \"90000\"");
    std::ofstream(dir + "/home/.tk/Tallik.json", std::ios::trunc) << moved;
    ASSERT_EQ(WEXITSTATUS(start(second, {"--separate-instance"})->wait()), 0);
    EXPECT_NE(readFile(logPath()).find("Used monitor has gone away"), std::string::npos);
    const json recentred = geometry();
    ASSERT_TRUE(recentred.is_array());
    EXPECT_LT(recentred[0].get<int>(), 90000);
    EXPECT_EQ(readFile(dir + "/home/.tk/Tallik.json").find("90000"), std::string::npos);
}

// A sound plays to its end through a sound server; without one it fails and the program neither
// crashes nor hangs.
TEST_F(ShellRun, ASoundEndsWithAndWithoutASoundServer)
{
    TestSupport::PulseServer server{"desktop-sound"};
    ASSERT_TRUE(server.ready());
    DesktopTest::writeWav(dir + "/tone.wav", 300);
    const struct {
        std::string pulse;
        int state;
    } cases[] = {{server.address(), 5}, {"unix:" + dir + "/no-such-server", 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pulse);
        std::filesystem::remove_all(dir + "/trace");
        std::filesystem::create_directory(dir + "/trace");
        json script = {{"1", {{{"playSound", dir + "/tone.wav"}}, {{"send", "closeWindow"}}}}};
        int status = start(script, {"--separate-instance"}, {"PULSE_SERVER=" + c.pulse})->wait();
        ASSERT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), 0);
        const json t1 = trace(1);
        json sound;
        for (const json& e : t1["events"])
            if (e["event"] == "sound") sound = e;
        ASSERT_TRUE(sound.is_object()) << t1.dump();
        EXPECT_EQ(sound["state"], c.state);
    }
}

// SIGTERM and SIGINT end the program through its quit path: the stop runs in order and the exit
// code is 0.
TEST_F(ShellRun, TermAndIntSignalsStopTheProgramInOrder)
{
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        std::filesystem::remove_all(dir + "/trace");
        std::filesystem::create_directory(dir + "/trace");
        std::filesystem::remove(logPath());
        auto app = start(json::object(), {"--separate-instance"});
        ASSERT_TRUE(waitForText(dir + "/trace/window-1.json", "\"painted\""));
        ASSERT_TRUE(waitForText(logPath(), "#1 is ready"));
        int status = app->stop(signal);
        ASSERT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), 0);
        const std::string log = readFile(logPath());
        EXPECT_NE(log.find("Quit on signal " + std::to_string(signal)), std::string::npos) << log;
        EXPECT_LT(log.find("Stop main engine thread"), log.rfind("FINISHED []"));
    }
}

// With a 2x scale factor the screen's work area is smaller than the window's minimum: the window
// placed by default is no larger than the work area; a larger place stored before (at scale 1) is
// used as it was stored, not shrunk.
TEST_F(ShellRun, TheDefaultPlaceFitsAScreenSmallerThanTheMinimumAStoredOneIsKept)
{
    json script = {{"1", {{{"geometry", true}}, {{"send", "closeWindow"}}}}};
    auto lastGeometry = [this] {
        const json t = trace(1);
        json geometry;
        for (const json& e : t["events"])
            if (e["event"] == "geometry") geometry = e;
        return geometry;
    };
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        std::filesystem::remove(dir + "/home/.tk/Tallik.json");
        json stored;
        if (run == 1) {
            json moved = {{"1", {{{"moveWindow", {40, 30}}}, {{"geometry", true}}, {{"send", "closeWindow"}}}}};
            ASSERT_EQ(WEXITSTATUS(start(moved, {"--separate-instance"})->wait()), 0);
            stored = lastGeometry()["rect"];
            ASSERT_TRUE(stored.is_array());
        }
        int status = start(script, {"--separate-instance"}, {"QT_SCALE_FACTOR=2"})->wait();
        ASSERT_TRUE(WIFEXITED(status));
        const json geometry = lastGeometry();
        ASSERT_TRUE(geometry.is_object()) << trace(1).dump();
        const json rect = geometry["rect"], area = geometry["area"];
        EXPECT_LT(area[3].get<int>(), 600) << "the area at scale 2 is smaller than the minimum";
        if (run == 1) {
            EXPECT_EQ(rect, stored) << geometry.dump();
            EXPECT_GT(rect[2].get<int>(), area[2].get<int>()) << geometry.dump();
            continue;
        }
        EXPECT_LE(rect[2].get<int>(), area[2].get<int>()) << geometry.dump();
        EXPECT_LE(rect[3].get<int>(), area[3].get<int>()) << geometry.dump();
        EXPECT_GE(rect[0].get<int>(), area[0].get<int>()) << geometry.dump();
        EXPECT_GE(rect[1].get<int>(), area[1].get<int>()) << geometry.dump();
    }
}

// A minimised main window comes back when the program is asked to show it (here by a later
// start, which takes the tray's "Show window" path); off screen there is no tray to return to, so
// the close box quits the program instead of hiding it, and no tray hint is shown.
TEST_F(ShellRun, AMinimisedWindowIsShownAgainAndTheCloseBoxWithoutATrayQuits)
{
    json script = {{"1", {{{"minimize", true}}, {{"waitRestored", true}}, {{"send", "closeWindow"}}}}};
    auto first = start(script);
    ASSERT_TRUE(waitForText(dir + "/trace/window-1.json", "\"minimized\""));
    int status = start(json::object())->wait();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    status = first->wait();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_NE(readFile(dir + "/trace/window-1.json").find("\"restored\""), std::string::npos);

    // The script's UI answers the close box with hideWindow only: the program ends by itself.
    json closing = {{"1", {{{"closeBox", true}}, {{"send", "hideWindow"}}}}};
    auto closed = start(closing, {"--separate-instance"});
    ASSERT_TRUE(waitForText(logPath(), "Main window closed without a tray to return to: quitting"));
    status = closed->wait();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string log = readFile(logPath());
    EXPECT_EQ(log.find("Closed to the tray: hint shown"), std::string::npos);
}

TEST_F(ShellRun, AMissingUiModuleEndsTheStartWithAFailureCode)
{
    const std::string layout = dir + "/layout";
    std::filesystem::create_directories(layout + "/data");
    std::filesystem::copy_file(std::string(TK_BINARY_DIR) + "/testlayout/tallik", layout + "/tallik");
    Child app({layout + "/tallik", "--separate-instance"},
              {"HOME=" + dir + "/home", "XDG_RUNTIME_DIR=" + dir + "/run", "QT_QPA_PLATFORM=offscreen"});
    int status = app.wait();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string log = readFile(logPath());
    EXPECT_NE(log.find("UI module [" + layout + "/data/libapp.so] not loaded"), std::string::npos) << log;
    EXPECT_NE(log.find("FINISHED []"), std::string::npos);
}
