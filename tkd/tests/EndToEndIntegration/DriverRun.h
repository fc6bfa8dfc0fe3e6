#pragma once
// EndToEnd::DriverRun: one run of tallik from the end-to-end layout (the driver module as its
// data/libapp.so) against a devservice held by the test: the web API, chat server, storage and
// the pages origin of link previews on ephemeral ports, a home folder of its own, off screen. While the program runs, the driver's
// trace is read as it grows; each control call in it is made by the handler of its name and
// answered in the run folder. The run ends at the trace's "end" line or when the program exits;
// the limit only guards against a hang.
#include "DesktopTest/Child.h"
#include "DesktopTest/FileWait.h"
#include "DesktopTest/LocalService.h"
#include "DevService/Pages/Origin.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace EndToEnd {

using nlohmann::json;

class DriverRun : public DesktopTest::LocalService {
public:
    using Handler = std::function<json(const json& args)>;
    // The fixture page the sent text links to (its preview is fetched from the pages origin).
    static constexpr const char* kLinkPage = "/og/property-first";

    DriverRun() : LocalService("tkd-e2e-service")
    {
        for (const char* sub : {"/home", "/run", "/driver"}) ::mkdir((dir + sub).c_str(), 0700);
        pages = DevService::Pages::install(*server);
        handlers["verificationCode"] = [this](const json& args) {
            return json{{"code", webApi->verificationCode(args.value("phone", "")).value_or("")}};
        };
    }
    ~DriverRun()
    {
        app.reset();
        // The server's I/O thread ends before the pages module it serves (see ~LocalService).
        server->stop();
        pages.reset();
    }

    // Runs the program, and the program its restart starts, to the trace's end; gives the first
    // program's wait status (-1 when the limit passed first or no end was written).
    int run(const std::vector<std::string>& env = {}, std::chrono::seconds limit = std::chrono::seconds(120))
    {
        std::vector<std::string> all{"HOME=" + dir + "/home",
                                     "XDG_RUNTIME_DIR=" + dir + "/run",
                                     "QT_QPA_PLATFORM=offscreen",
                                     "TK_WEB_HOST=localhost:" + std::to_string(server->port()),
                                     "TK_EXTRA_CA_FILE=" + server->certs().caCertPath(),
                                     "TK_API_CLIENT_ID=" + webApi->settings().clientId,
                                     "TK_API_CLIENT_SECRET=" + webApi->settings().clientSecret,
                                     "TK_DRIVER_DIR=" + dir + "/driver",
                                     "TK_DRIVER_LINK=" + pages->url(kLinkPage),
                                     "TK_SERVICE_ORIGINS=" + server->baseUrl() + " " + pages->baseUrl()};
        all.insert(all.end(), env.begin(), env.end());
        app = std::make_unique<DesktopTest::Child>(std::vector<std::string>{std::string(TKD_E2E_LAYOUT) + "/tallik",
                                                                            "--separate-instance"},
                                                   all);
        const std::string trace = dir + "/driver/trace.jsonl";
        int fd = ::inotify_init1(IN_CLOEXEC);
        ::inotify_add_watch(fd, (dir + "/driver").c_str(), IN_MODIFY | IN_CREATE | IN_CLOSE_WRITE);
        // The program's process, then the one its restart starts: each pidfd is readable once
        // that process has ended (the child stays unreaped until wait()).
        watch(app->pid());
        const auto deadline = std::chrono::steady_clock::now() + limit;
        size_t read = 0;
        bool ended = false;
        for (;;) {
            const std::string text = DesktopTest::readFile(trace);
            size_t nl;
            while ((nl = text.find('\n', read)) != std::string::npos) {
                const json line = json::parse(text.substr(read, nl - read), nullptr, false);
                read = nl + 1;
                lines.push_back(line);
                const std::string step = line.value("step", "");
                if (step == "control") answer(line);
                if (step == "start" && line.value("pid", 0) != app->pid()) watch(line.value("pid", 0));
                if (step == "end") ended = true;
            }
            // After a restart's exit the next start is awaited; otherwise the last exit ends the run.
            const bool restarting = !lines.empty() && lines.back().value("step", "") == "restart";
            if (allExited() && (ended || !restarting)) break;
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) break;
            std::vector<pollfd> p{{fd, POLLIN, 0}};
            for (const Process& proc : processes)
                if (!proc.exited) p.push_back({proc.fd, POLLIN, 0});
            if (::poll(p.data(), p.size(), static_cast<int>(left.count())) > 0) {
                if (p[0].revents & POLLIN) {
                    char buf[4096];
                    [[maybe_unused]] ssize_t n = ::read(fd, buf, sizeof buf);
                }
                for (size_t i = 1; i < p.size(); ++i)
                    if (p[i].revents & POLLIN)
                        for (Process& proc : processes)
                            if (proc.fd == p[i].fd) proc.exited = true;
            }
        }
        ::close(fd);
        // A process still running past the limit ends by its own id.
        const bool finished = allExited();
        for (Process& proc : processes) {
            if (!proc.exited) ::syscall(SYS_pidfd_send_signal, proc.fd, SIGKILL, nullptr, 0);
            ::close(proc.fd);
        }
        processes.clear();
        const int status = app->wait();
        return ended && finished ? status : -1;
    }

    // The trace line of the step (the last one of that name), or an empty object.
    json step(const std::string& name) const
    {
        json found = json::object();
        for (const json& l : lines)
            if (l.value("step", "") == name) found = l;
        return found;
    }
    std::vector<std::string> failures() const
    {
        std::vector<std::string> out;
        for (const json& l : lines)
            if (l.contains("ok") && !l.value("ok", false)) out.push_back(l.dump());
        return out;
    }
    // The trace as read, one line a step.
    std::string dump() const
    {
        std::string out = "\n";
        for (const json& l : lines) out += l.dump() + "\n";
        return out;
    }
    std::string log() const { return DesktopTest::readFile(dir + "/home/.tk/tallik-app.log"); }

    TestSupport::TempDir tmp{"tkd-e2e"};
    std::string dir = tmp.path;
    std::shared_ptr<DevService::Pages::Origin> pages;
    std::map<std::string, Handler> handlers;
    std::vector<json> lines;
    std::vector<std::string> controlCalls;

private:
    struct Process {
        int fd = -1;
        bool exited = false;
    };
    void watch(int pid)
    {
        const int pfd = pid > 0 ? static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)) : -1;
        // A process gone before it could be watched has ended.
        processes.push_back({pfd, pfd < 0});
    }
    bool allExited() const
    {
        return std::all_of(processes.begin(), processes.end(), [](const Process& p) { return p.exited; });
    }
    void answer(const json& line)
    {
        const std::string call = line.value("call", "");
        controlCalls.push_back(call);
        json reply = json::object();
        auto it = handlers.find(call);
        if (it != handlers.end()) reply = it->second(line.value("args", json::object()));
        const std::string path = dir + "/driver/control-" + line.value("id", "") + ".json";
        std::ofstream(path + ".part") << reply.dump();
        std::filesystem::rename(path + ".part", path);
    }

    std::unique_ptr<DesktopTest::Child> app;
    std::vector<Process> processes;
};

} // namespace EndToEnd
