#pragma once
// SignInRun::AppSide: the real program (tallik with the UI module, <build>/app) in a window of an
// Xvfb display of its own, against a devservice that the test holds on ephemeral ports, with a home
// folder of its own. The UI probe (TK_UI_PROBE) tells where each named control is; clicks and
// keys go in by xdotool, grabs come out by ImageMagick's import. Every process it starts ends by
// its own id. SignInRun::AppRun is one program with a devservice of its own; several sides may
// share one service.
#include "DesktopTest/Child.h"
#include "DevService/WebApi/QrRoutes.h"
#include "DesktopTest/FileWait.h"
#include "DesktopTest/LocalService.h"
#include "TestSupport/TestPaths.h"

#include <cstdlib>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <vector>

namespace SignInRun {

// One line of the probe: a shown control with its name, screen rectangle and text.
struct Control {
    std::string name;
    int x = 0, y = 0, w = 0, h = 0;
    std::string text;
};

class AppSide {
public:
    explicit AppSide(DesktopTest::LocalService& service, const std::string& prefix = "tk-signin")
        : m_tmp(prefix), dir(m_tmp.path), m_service(service)
    {
        for (const char* sub : {"/home", "/run", "/probe"}) ::mkdir((dir + sub).c_str(), 0700);
        // Xvfb picks a free display and writes its number on the given descriptor.
        xvfb = std::make_unique<DesktopTest::Child>(std::vector<std::string>{
            "/usr/bin/Xvfb", "-displayfd", "1", "-screen", "0", "1280x800x24", "-nolisten", "tcp"});
        const std::string number = xvfb->readLine();
        if (!number.empty()) display = ":" + number;
    }
    ~AppSide()
    {
        stop();
        xvfb.reset();
        // TK_TEST_KEEP_DIRS keeps the home, probe and log of a run for a look afterwards.
        if (std::getenv("TK_TEST_KEEP_DIRS")) m_tmp.keep();
    }

    // A start begins with no window probes: the files an ended program left would read as the new
    // program's windows (the same controls at the same places) before it shows any.
    void start(const std::vector<std::string>& env = {})
    {
        for (const auto& entry : std::filesystem::directory_iterator(dir + "/probe"))
            if (entry.path().filename().string().rfind("window", 0) == 0) std::filesystem::remove(entry.path());
        const auto& server = m_service.server;
        const auto& webApi = m_service.webApi;
        std::vector<std::string> all{"HOME=" + dir + "/home",
                                     "XDG_RUNTIME_DIR=" + dir + "/run",
                                     "DISPLAY=" + display,
                                     "QT_QPA_PLATFORM=xcb",
                                     "TK_UI_PROBE=" + dir + "/probe",
                                     "TK_WEB_HOST=localhost:" + std::to_string(server->port()),
                                     "TK_WEB_SITE_URL=https://localhost:" + std::to_string(server->port()),
                                     "TK_EXTRA_CA_FILE=" + server->certs().caCertPath(),
                                     "TK_API_CLIENT_ID=" + webApi->settings().clientId,
                                     "TK_API_CLIENT_SECRET=" + webApi->settings().clientSecret,
                                     "TK_MAPS_HOST=" + m_service.maps->baseUrl(),
                                     "TK_SERVICE_ORIGINS=" + server->baseUrl() + " " + m_service.maps->baseUrl(),
                                     std::string("TK_MAPS_KEY=") + DesktopTest::LocalService::kMapsKey};
        all.insert(all.end(), env.begin(), env.end());
        app = std::make_unique<DesktopTest::Child>(std::vector<std::string>{std::string(TK_APP_LAYOUT) + "/" + program,
                                                                            "--separate-instance"},
                                                   all);
    }
    // Ends the program and any program its restart started, each by its own id, and returns once
    // they are gone (none writes a probe after).
    void stop()
    {
        for (const Control& c : controls())
            if (c.name == "process" && app && c.x != app->pid() && c.x > 0) restarted.push_back(c.x);
        app.reset();
        for (pid_t pid : restarted) {
            const int fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
            if (fd >= 0) {
                ::syscall(SYS_pidfd_send_signal, fd, SIGKILL, nullptr, 0);
                pollfd p{fd, POLLIN, 0};
                ::poll(&p, 1, 10000);
                ::close(fd);
            }
        }
        restarted.clear();
    }
    // The id of the process that wrote the window's probe file, or 0.
    pid_t probedProcess(int window = 1) const
    {
        const auto c = find("process", window);
        return c ? c->x : 0;
    }

    // While quiet, the program's probe writes nothing and looks for the end of it once a second.
    void quietProbe(bool quiet) const
    {
        const std::string path = dir + "/probe/quiet";
        if (quiet)
            std::ofstream(path).flush();
        else
            std::filesystem::remove(path);
    }
    std::string probeFile(int window = 1) const { return dir + "/probe/window" + std::to_string(window) + ".txt"; }
    std::vector<Control> controls(int window = 1) const
    {
        std::vector<Control> out;
        std::istringstream in(DesktopTest::readFile(probeFile(window)));
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream f(line);
            Control c;
            f >> c.name >> c.x >> c.y >> c.w >> c.h;
            std::getline(f >> std::ws, c.text);
            out.push_back(c);
        }
        return out;
    }
    std::optional<Control> find(const std::string& name, int window = 1) const
    {
        for (const Control& c : controls(window))
            if (c.name == name) return c;
        return std::nullopt;
    }
    // Waits until the window shows a control of that name (the probe rewrites its file on change)
    // and gives it as the probe read that showed it: a later rewrite cannot take it back.
    std::optional<Control> waitFor(const std::string& name, int window = 1,
                                   std::chrono::seconds limit = std::chrono::seconds(60)) const
    {
        std::optional<Control> found;
        waitUntil(
            [&] {
                found = find(name, window);
                return found.has_value();
            },
            limit);
        return found;
    }

    // Checks done until it holds, again at each change in the probe folder (or half a second).
    bool waitUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(60),
                   std::chrono::milliseconds step = std::chrono::milliseconds(500)) const
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() >= deadline) return false;
            waitForChange(step);
        }
        return true;
    }
    // Waits until the control shows with text among its text.
    bool waitForText(const std::string& name, const std::string& text, int window = 1,
                     std::chrono::seconds limit = std::chrono::seconds(60)) const
    {
        return waitUntil(
            [&] {
                const auto c = find(name, window);
                return c && c->text.find(text) != std::string::npos;
            },
            limit);
    }
    // Waits until the highest shown control of that name holds text (a list's first row, whatever
    // order its rows were made in).
    bool waitForTopText(const std::string& name, const std::string& text, int window = 1,
                        std::chrono::seconds limit = std::chrono::seconds(60)) const
    {
        return waitUntil(
            [&] {
                std::optional<Control> top;
                for (const Control& c : controls(window))
                    if (c.name == name && (!top || c.y < top->y)) top = c;
                return top && top->text.find(text) != std::string::npos;
            },
            limit);
    }
    // Waits until some shown control's text holds text.
    bool waitForAnyText(const std::string& text, int window = 1,
                        std::chrono::seconds limit = std::chrono::seconds(60)) const
    {
        return waitUntil(
            [&] {
                for (const Control& c : controls(window))
                    if (c.text.find(text) != std::string::npos) return true;
                return false;
            },
            limit);
    }
    // Waits until no shown top-level window's title matches the pattern.
    bool waitGoneWindow(const std::string& pattern, std::chrono::seconds limit = std::chrono::seconds(30)) const
    {
        return waitUntil(
            [&] {
                return xdotool({"search", "--onlyvisible", "--name", pattern}) != 0;
            },
            limit, std::chrono::milliseconds(200));
    }
    // Waits until no control of that name shows.
    bool waitGone(const std::string& name, int window = 1, std::chrono::seconds limit = std::chrono::seconds(60)) const
    {
        return waitUntil([&] { return !find(name, window); }, limit);
    }
    // Returns when something in the probe folder changes, or after at most limit.
    void waitForChange(std::chrono::milliseconds limit) const
    {
        const int fd = ::inotify_init1(IN_CLOEXEC);
        ::inotify_add_watch(fd, (dir + "/probe").c_str(), IN_MODIFY | IN_CREATE | IN_MOVED_TO | IN_CLOSE_WRITE);
        pollfd p{fd, POLLIN, 0};
        ::poll(&p, 1, static_cast<int>(limit.count()));
        ::close(fd);
    }
    // The text of a QR code on the grab, or empty.
    std::string decodeQr(const std::string& grabPath, const Control&) const
    {
        DesktopTest::Child tool({"/usr/bin/zbarimg", "--raw", "-q", grabPath});
        std::string text = tool.readLine();
        tool.wait();
        return text;
    }

    // Clicks the control of that name once it shows; beforeClick, when given, runs just before.
    void clickWhenShown(const std::string& name, int window = 1,
                        const std::function<void()>& beforeClick = {}) const
    {
        auto c = waitFor(name, window);
        ASSERT_TRUE(c) << name << " never showed\n" << DesktopTest::readFile(probeFile(window));
        // Pages fade and slide in, and a page may be laid out again when an answer it waits for
        // comes: click once the control has kept its place for a moment.
        for (int i = 0; i < 50; ++i) {
            waitForChange(std::chrono::milliseconds(300));
            auto now = find(name, window);
            if (!now) now = waitFor(name, window);
            ASSERT_TRUE(now) << name << " went away\n" << DesktopTest::readFile(probeFile(window));
            const bool still = now->x == c->x && now->y == c->y && now->w == c->w && now->h == c->h;
            c = now;
            if (still) break;
        }
        if (beforeClick) beforeClick();
        click(*c);
    }
    // From the first start to the signed-in main window of the account, by a scanned QR code.
    // signedIn: the control the program shows once signed in (an account notice replaces the
    // signed-in layout as soon as the account's flag is known, so the layout may never be seen).
    void signInByQr(int64_t subscriptionId, const char* grabName = nullptr, const char* signedIn = "signedIn")
    {
        ASSERT_NO_FATAL_FAILURE(clickWhenShown("wizardContinue"));
        ASSERT_NO_FATAL_FAILURE(clickWhenShown("phoneToQR"));
        const auto image = waitFor("qrImage");
        ASSERT_TRUE(image) << DesktopTest::readFile(probeFile());
        // The picture arrives after the page and fades in: read the screen until a code decodes
        // that the service knows (a grab taken mid-fade may read wrong).
        std::vector<std::string> misread;
        bool approved = false;
        std::string session;
        size_t requestsAtApproval = 0;
        for (int i = 0; i < 50 && !approved; ++i) {
            const std::string id = decodeQr(grab(grabName ? grabName : "e2e-qr"), *image);
            const size_t requests = m_service.webApi->requestLog().size();
            if (!id.empty() && m_service.webApi->approveQrSession(id, subscriptionId)) {
                approved = true;
                session = id;
                requestsAtApproval = requests;
            } else {
                if (!id.empty()) misread.push_back(id);
                waitForChange(std::chrono::milliseconds(200));
            }
        }
        ASSERT_TRUE(approved) << "no QR code of a live session could be read off the screen; read: "
                              << ::testing::PrintToString(misread);
        if (!misread.empty())
            std::cerr << "QR reads the service did not know: " << ::testing::PrintToString(misread) << "\n";
        ASSERT_TRUE(waitFor(signedIn)) << DesktopTest::readFile(probeFile())
                                       << qrTrail(session, requestsAtApproval) << log();
    }

    // The service's side of a QR sign-in, for failure messages: the QR requests it took, the
    // approval of session among them, and the pulls of session it holds now.
    std::string qrTrail(const std::string& session, size_t requestsAtApproval) const
    {
        const std::vector<std::string> requests = m_service.webApi->requestLog();
        std::string out = "QR requests (session " + session + " approved after the first " +
                          std::to_string(requestsAtApproval) + " requests):\n";
        for (size_t i = 0; i < requests.size(); ++i)
            if (requests[i].find("qr_auth_sessions") != std::string::npos || i == requestsAtApproval)
                out += std::to_string(i) + " " + requests[i] + "\n";
        out += "held pulls of the session: " + std::to_string(m_service.webApi->qr().heldPulls(session)) + "\n";
        return out;
    }

    // Reads the shown QR code until it names a session whose pull the service holds (a grab taken
    // mid-fade may read wrong); empty when none is read.
    std::string heldQrSession() const
    {
        const auto image = waitFor("qrImage");
        if (!image) return {};
        for (int i = 0; i < 50; ++i) {
            const std::string id = decodeQr(grab("e2e-qr"), *image);
            if (!id.empty() && m_service.webApi->qr().heldPulls(id) > 0) return id;
            waitForChange(std::chrono::milliseconds(200));
        }
        return {};
    }

    int xdotool(const std::vector<std::string>& args) const
    {
        std::vector<std::string> argv{"/usr/bin/xdotool"};
        argv.insert(argv.end(), args.begin(), args.end());
        DesktopTest::Child tool(argv, {"DISPLAY=" + display});
        return tool.wait();
    }
    void click(const Control& c) const
    {
        xdotool({"mousemove", std::to_string(c.x + c.w / 2), std::to_string(c.y + c.h / 2), "click", "1"});
    }
    void type(const std::string& text) const { xdotool({"type", "--delay", "20", text}); }
    // The whole screen to <build>/grabs/<name>.png.
    std::string grab(const std::string& name) const
    {
        const std::string grabs = std::string(TK_BINARY_DIR) + "/grabs";
        std::filesystem::create_directories(grabs);
        const std::string path = grabs + "/" + name + ".png";
        DesktopTest::Child tool({"/usr/bin/import", "-window", "root", path}, {"DISPLAY=" + display});
        tool.wait();
        return path;
    }
    std::string log() const { return DesktopTest::readFile(dir + "/home/.tk/tallik-app.log"); }
    // Blocks until the program's log holds text (its writer is asynchronous: a line logged a moment
    // ago may not be in the file yet), woken by the log's growth; limit only guards against a hang.
    bool waitForLog(const std::string& text, std::chrono::seconds limit = std::chrono::seconds(30)) const
    {
        return DesktopTest::waitForText(dir + "/home/.tk/tallik-app.log", text, limit);
    }

private:
    TestSupport::TempDir m_tmp;

public:
    std::string dir, display;
    std::unique_ptr<DesktopTest::Child> xvfb;
    std::unique_ptr<DesktopTest::Child> app;
    std::vector<pid_t> restarted;
    // The program of the layout that start() runs.
    std::string program = "tallik";

private:
    DesktopTest::LocalService& m_service;
};

// One program with a devservice of its own (made first, ended last).
class AppRun : public DesktopTest::LocalService, public AppSide {
public:
    AppRun() : LocalService("tk-signin-service"), AppSide(static_cast<DesktopTest::LocalService&>(*this)) {}
};

} // namespace SignInRun
