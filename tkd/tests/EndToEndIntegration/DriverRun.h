#pragma once
// EndToEnd::DriverRun: one run of tallik from the end-to-end layout (the driver module as its
// data/libapp.so) against a devservice held by the test: the web API, chat server and storage on
// ephemeral ports, a home folder of its own, off screen. While the program runs, the driver's
// trace is read as it grows; each control call in it is made by the handler of its name and
// answered in the run folder. The run ends at the trace's "end" line or when the program exits;
// the limit only guards against a hang.
#include "DesktopTest/Child.h"
#include "DesktopTest/FileWait.h"
#include "DevService/Chat/Module.h"
#include "DevService/Server.h"
#include "DevService/Storage/ChatLogin.h"
#include "DevService/Storage/Module.h"
#include "DevService/WebApi/Module.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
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

class DriverRun {
public:
    using Handler = std::function<json(const json& args)>;

    DriverRun()
    {
        serviceDir = DesktopTest::makeTempDir("tkd-e2e-service");
        dir = DesktopTest::makeTempDir("tkd-e2e");
        for (const char* sub : {"/home", "/run", "/driver"}) ::mkdir((dir + sub).c_str(), 0700);
        DevService::Server::Options o;
        o.dataDir = serviceDir;
        server = std::make_unique<DevService::Server>(o);
        DevService::WebApi::Settings api;
        api.printCodes = false;
        webApi = DevService::WebApi::install(*server, api);
        DevService::Chat::Settings chatSettings;
        chatSettings.announceDemo = false;
        chat = DevService::Chat::install(*server, chatSettings);
        storage = DevService::Storage::install(*server);
        DevService::Storage::announceAtChatLogin(*chat, storage);
        server->start();
        handlers["verificationCode"] = [this](const json& args) {
            return json{{"code", webApi->verificationCode(args.value("phone", "")).value_or("")}};
        };
    }
    ~DriverRun()
    {
        app.reset();
        storage.reset();
        chat.reset();
        webApi.reset();
        server->stop();
        server.reset();
        std::error_code ec;
        std::filesystem::remove_all(serviceDir, ec);
        std::filesystem::remove_all(dir, ec);
    }

    // Runs the program to its end; gives its wait status (-1 when the limit passed first).
    int run(const std::vector<std::string>& env = {}, std::chrono::seconds limit = std::chrono::seconds(120))
    {
        std::vector<std::string> all{"HOME=" + dir + "/home",
                                     "XDG_RUNTIME_DIR=" + dir + "/run",
                                     "QT_QPA_PLATFORM=offscreen",
                                     "TK_WEB_HOST=localhost:" + std::to_string(server->port()),
                                     "TK_EXTRA_CA_FILE=" + server->certs().caCertPath(),
                                     "TK_API_CLIENT_ID=" + webApi->settings().clientId,
                                     "TK_API_CLIENT_SECRET=" + webApi->settings().clientSecret,
                                     "TK_DRIVER_DIR=" + dir + "/driver"};
        all.insert(all.end(), env.begin(), env.end());
        app = std::make_unique<DesktopTest::Child>(
            std::vector<std::string>{std::string(TKD_E2E_LAYOUT) + "/tallik", "--separate-instance"}, all);
        const std::string trace = dir + "/driver/trace.jsonl";
        int fd = ::inotify_init1(IN_CLOEXEC);
        ::inotify_add_watch(fd, (dir + "/driver").c_str(), IN_MODIFY | IN_CREATE | IN_CLOSE_WRITE);
        // Readable once the program has ended (it stays unreaped until wait()).
        const int exitFd = static_cast<int>(::syscall(SYS_pidfd_open, app->pid(), 0));
        bool exited = false;
        const auto deadline = std::chrono::steady_clock::now() + limit;
        size_t read = 0;
        bool ended = false;
        while (!ended) {
            const std::string text = DesktopTest::readFile(trace);
            size_t nl;
            while ((nl = text.find('\n', read)) != std::string::npos) {
                const json line = json::parse(text.substr(read, nl - read), nullptr, false);
                read = nl + 1;
                lines.push_back(line);
                if (line.value("step", "") == "control") answer(line);
                if (line.value("step", "") == "end") ended = true;
            }
            if (ended || exited) break;
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) break;
            pollfd p[2] = {{fd, POLLIN, 0}, {exitFd, POLLIN, 0}};
            if (::poll(p, exitFd >= 0 ? 2 : 1, static_cast<int>(left.count())) > 0) {
                if (p[0].revents & POLLIN) {
                    char buf[4096];
                    [[maybe_unused]] ssize_t n = ::read(fd, buf, sizeof buf);
                }
                // One more read of the trace, then out.
                if (p[1].revents & POLLIN) exited = true;
            }
        }
        ::close(fd);
        if (exitFd >= 0) ::close(exitFd);
        if (!ended && !exited) return -1;
        return app->wait();
    }

    // The trace line of the step (the last one of that name), or null.
    json step(const std::string& name) const
    {
        json found;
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

    std::string dir, serviceDir;
    std::unique_ptr<DevService::Server> server;
    std::shared_ptr<DevService::WebApi::Module> webApi;
    std::shared_ptr<DevService::Chat::Module> chat;
    std::shared_ptr<DevService::Storage::Module> storage;
    std::map<std::string, Handler> handlers;
    std::vector<json> lines;
    std::vector<std::string> controlCalls;

private:
    void answer(const json& line)
    {
        const std::string call = line.value("call", "");
        controlCalls.push_back(call);
        json reply = json::object();
        auto it = handlers.find(call);
        if (it != handlers.end()) reply = it->second(line.value("args", json::object()));
        const std::string path = dir + "/driver/control-" + std::to_string(line.value("seq", 0)) + ".json";
        std::ofstream(path + ".part") << reply.dump();
        std::filesystem::rename(path + ".part", path);
    }

    std::unique_ptr<DesktopTest::Child> app;
};

} // namespace EndToEnd
