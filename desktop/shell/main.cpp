// The program entry: platform set-up, the application's init, logger, run and event loop, the
// stop in order, and a requested restart once everything is shut down.
#include "DesktopApplication.h"
#include "DeploymentEnv.h"
#include "HeapPolicy.h"
#include "HostSettings.h"
#include "InstanceArgs.h"
#include "Log/Log.h"
#include "Log/Logger.h"
#include "QuitSignals.h"
#include "WinApp.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <spawn.h>

extern char** environ;

namespace {

void restart(const std::string& path)
{
    std::vector<char*> argv{const_cast<char*>(path.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        std::fprintf(stderr, "Restart of [%s] failed\n", path.c_str());
}

} // namespace

int main(int argc, char** argv)
{
    HeapPolicy::apply();
    std::setlocale(LC_ALL, "C.UTF-8");
    // Sound files play through Qt's FFmpeg media back end (MP3 needs nothing more).
    ::setenv("QT_MEDIA_BACKEND", "ffmpeg", 0);
    WinApp winApp(argc, argv);
    const std::vector<std::string> args = programArguments(argc, argv);

    auto env = [](const char* name) -> const char* { return std::getenv(name); };
    CrashSettings crash;
    applyDeploymentEnv(env, TKE::Settings::current(), crash);
    HostSettings::current() = HostSettings::fromDeployment(TKE::Settings::current(), env);

    int code = 0;
    std::string restartCommand;
    {
        DesktopApplication app;
        app.crashUrl = crash.url;
        app.crashToken = crash.token;
        if (!app.init(args)) return app.handedOver() ? 0 : 1;
        app.initLogger();
        Log::Logger::setThreadName("MAIN");
        trustExtraCaFile(env);
        LOG_INF("Starting application ...");
        // The platform word is the one the service hears in the user agent.
        LOG_EVT("DesktopApplication version: %s on %s %s", app.version.toString().c_str(), "win",
                TKE::Application::osVersion().toString().c_str());
        if (app.run()) {
            // SIGTERM and SIGINT take the tray's Quit path: the stop below runs in order.
            QuitSignals quitSignals([&app](int signal) {
                LOG_INF("Quit on signal %d", signal);
                app.quit();
            });
            code = winApp.run();
        } else {
            code = 1;
        }
        app.stop();
        if (app.restartRequested) restartCommand = app.exePath();
    }
    LOG_INF("FINISHED [%s]", restartCommand.c_str());
    Log::Logger::shutdown();
    if (!restartCommand.empty()) restart(restartCommand);
    return code;
}
