// A program with the crash reporter, for the reporter's tests:
//   desktop_crash_child <segv|abort|overflow|exit|run-on|config-stop> <data dir> <url> <handler path> [subscription id]
// A second thread "waiter" waits on a pipe meanwhile. Logs to stdout and to <data dir>/tallik-app.log (the attachment), starts the reporter and
// prints "STARTED" or "NOT STARTED", then dereferences null, aborts, overflows the stack of a
// named worker thread (printing "WORKER <thread id>" first), exits 0 or (run-on) prints "RUNS ON"
// and exits 0; config-stop ends a WinAppConfig that holds the started reporter, then dereferences
// null.
#include "CrashReporter.h"
#include "Log/Handler.h"
#include "Log/Log.h"
#include "Log/Logger.h"
#include "WinAppConfig.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <pthread.h>
#include <thread>
#include <unistd.h>

namespace {

class StdoutHandler : public Log::Handler {
public:
    StdoutHandler() : Log::Handler("stdout") { setMask(0xFFFFFFFFu); }
    void write(uint32_t, const char*, int, Utils::StrSlice text) override
    {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
};

// Recurses until the stack is gone; the frame's array keeps the calls from folding into a loop.
int overflow(int depth)
{
    if (depth < 0) return 0;
    volatile char frame[512];
    frame[0] = static_cast<char>(depth);
    return overflow(depth + 1) + frame[0];
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 5) return 2;
    std::string mode = argv[1], dataDir = argv[2];
    Log::Logger logger;
    logger.setRepeatSuppression(false);
    logger.addHandler(new StdoutHandler);

    std::string logPath = dataDir + "/tallik-app.log";
    std::ofstream(logPath) << "crash child log line: " << mode << "\n";

    CrashStartParameters p;
    p.url = argv[3];
    p.token = std::getenv("TK_CRASH_TOKEN") ? std::getenv("TK_CRASH_TOKEN") : "";
    p.appVersion = "6.0.1";
    p.installationId = "device-1234";
    if (argc > 5) p.subscriptionId = argv[5];
    p.handlerPath = argv[4];
    p.databaseBase = dataDir;
    p.attachment = logPath;
    // A second thread, named "waiter", blocked in the kernel when the crash comes.
    int wake[2];
    if (::pipe(wake) != 0) return 3;
    std::thread waiter([fd = wake[0]] {
        ::pthread_setname_np(::pthread_self(), "waiter");
        char c;
        (void)::read(fd, &c, 1);
    });
    waiter.detach();
    bool started = startCrashpad(p);
    std::puts(started ? "STARTED" : "NOT STARTED");
    std::fflush(stdout);
    if (mode == "config-stop") {
        {
            WinAppConfig config(dataDir, nullptr);
            config.setStarted(started);
        }
        volatile int* null = nullptr;
        *null = 1;
    } else if (mode == "segv") {
        volatile int* null = nullptr;
        *null = 1;
    } else if (mode == "abort") {
        std::abort();
    } else if (mode == "overflow") {
        std::thread worker([] {
            Log::Logger::setThreadName("worker");
            std::printf("WORKER %ld\n", static_cast<long>(::gettid()));
            std::fflush(stdout);
            (void)overflow(0);
        });
        worker.join();
    } else if (mode == "run-on") {
        std::puts("RUNS ON");
    }
    return 0;
}
