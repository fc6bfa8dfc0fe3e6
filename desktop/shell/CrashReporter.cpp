#include "CrashReporter.h"

#include "Crash/CrashMessage.h"
#include "Crash/Database.h"
#include "Log/Log.h"
#include "Utils/SignalStack.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>
#include <vector>

extern char** environ;

#ifndef TK_CRASH_HOST
#define TK_CRASH_HOST ""
#endif
#ifndef TK_CRASH_TOKEN
#define TK_CRASH_TOKEN ""
#endif

namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr int kSignalCount = sizeof kSignals / sizeof kSignals[0];
// The crashed thread waits this long at most for the handler's acknowledgement.
constexpr int kAckWaitMs = 15000;
// The handler's end of the socket pair in the handler program.
constexpr int kHandlerFd = 3;

int g_socket = -1;
std::atomic<bool> g_installed{false};
std::atomic<bool> g_crashing{false};
struct sigaction g_previous[kSignalCount];

void fillRegisters(Crash::CrashMessage& m, const void* context)
{
    const auto* uc = static_cast<const ucontext_t*>(context);
    if (!uc) return;
#if defined(__x86_64__)
    static_assert(NGREG <= Crash::CrashMessage::kMaxRegisters);
    for (int i = 0; i < NGREG; ++i) m.registers[i] = static_cast<uint64_t>(uc->uc_mcontext.gregs[i]);
    m.registerCount = NGREG;
    m.stackPointerIndex = REG_RSP;
#elif defined(__aarch64__)
    for (int i = 0; i < 31; ++i) m.registers[i] = uc->uc_mcontext.regs[i];
    m.registers[31] = uc->uc_mcontext.sp;
    m.registers[32] = uc->uc_mcontext.pc;
    m.registers[33] = uc->uc_mcontext.pstate;
    m.registerCount = 34;
    m.stackPointerIndex = 31;
#endif
}

// Async-signal-safe from here on: no allocation, no waiting lock, no logging.
void crashExceptionHandler(int sig, siginfo_t* info, void* context)
{
    if (g_crashing.exchange(true)) {
        // Another thread crashed first; its re-raise ends the process.
        for (;;) ::pause();
    }
    Crash::CrashMessage m;
    m.signal = sig;
    m.code = info ? info->si_code : 0;
    m.address = info ? reinterpret_cast<uint64_t>(info->si_addr) : 0;
    m.tid = static_cast<int32_t>(::syscall(SYS_gettid));
    fillRegisters(m, context);
    int fd = g_socket;
    if (fd >= 0 && ::send(fd, &m, sizeof m, MSG_NOSIGNAL) == static_cast<ssize_t>(sizeof m)) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, kAckWaitMs) > 0) {
            uint8_t ack;
            (void)::recv(fd, &ack, 1, MSG_DONTWAIT);
        }
    }
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    ::sigaction(sig, &dfl, nullptr);
    // The log lines its writer has not taken yet, written with the logger lock only when it is free
    // (a try-lock and write calls, nothing allocated), so the report's log ends where the program
    // did. After the default action is back: a fault in here ends the process with its signal.
    Log::Logger::writePendingOnCrash();
    // Pending until the handler returns: a fault then ends the process with its own signal.
    ::syscall(SYS_tgkill, ::getpid(), m.tid, sig);
}

void installHandlers()
{
    // This thread's; every other thread gets its own when it names itself.
    if (!Utils::SignalStack::ensure()) LOG_WRN("[crashpad] no alternate signal stack: %s", std::strerror(errno));
    struct sigaction sa {};
    sa.sa_sigaction = crashExceptionHandler;
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&sa.sa_mask);
    for (int i = 0; i < kSignalCount; ++i) ::sigaction(kSignals[i], &sa, &g_previous[i]);
}

// A key or value that would break the handler's line format.
bool plainText(const std::string& s)
{
    return s.find('\n') == std::string::npos;
}

bool sendAnnotations(int fd, const std::vector<std::pair<std::string, std::string>>& annotations)
{
    std::string text;
    for (const auto& [key, value] : annotations) {
        if (!plainText(key) || !plainText(value) || key.find('=') != std::string::npos) {
            LOG_WRN("[crashpad] annotation [%s] left out: it holds a line break", key.c_str());
            continue;
        }
        text += key + "=" + value + "\n";
    }
    return ::send(fd, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
}

std::string baseName(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Spawns the handler with its socket end as kHandlerFd; its pid, or -1.
pid_t spawnHandler(const std::string& handler, std::vector<std::string> args, int handlerEnd)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, handlerEnd, kHandlerFd);
    // Nothing else of this process leaks into the handler.
    posix_spawn_file_actions_addclosefrom_np(&actions, kHandlerFd + 1);
    std::vector<char*> argv;
    args.insert(args.begin(), handler);
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    int rc = posix_spawn(&pid, handler.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        LOG_FLT("[crashpad] posix_spawn: %s", std::strerror(rc));
        return -1;
    }
    return pid;
}

} // namespace

std::string defaultCrashUploadUrl()
{
    std::string host = TK_CRASH_HOST;
    return host.empty() ? std::string() : "https://" + host + ":6098";
}

std::string defaultCrashUploadToken()
{
    return TK_CRASH_TOKEN;
}

bool prepareCrashpadDirectories(const std::string& base, std::string& dbPath)
{
    std::string crashpad = base + "/crashpad";
    std::error_code ec;
    std::filesystem::create_directories(base, ec);
    if (::mkdir(crashpad.c_str(), 0700) != 0 && errno != EEXIST) {
        LOG_FLT("[crashpad] Couldn't create 'crashpad' directory");
        return false;
    }
    std::string db = crashpad + "/db";
    if (::mkdir(db.c_str(), 0700) != 0 && errno != EEXIST) {
        LOG_FLT("[crashpad] Couldn't create 'db' directory");
        return false;
    }
    dbPath = db;
    return true;
}

bool startCrashpad(const CrashStartParameters& p)
{
    if (g_installed.load()) return true; // a second start keeps the first handler
    std::string url = !p.upload ? std::string() : p.url.empty() ? defaultCrashUploadUrl() : p.url;
    std::vector<std::pair<std::string, std::string>> annotations{{"token", p.token},
                                                                 {"app_name", p.appName},
                                                                 {"app_version", p.appVersion}};
    if (!p.installationId.empty()) annotations.emplace_back("installation_id", p.installationId);
    if (!p.subscriptionId.empty()) annotations.emplace_back("subscription_id", p.subscriptionId);

    if (::access(p.handlerPath.c_str(), X_OK) != 0) {
        LOG_FLT("[crashpad] Couldn't find crashpad handler");
        return false;
    }
    std::string dbPath;
    if (!prepareCrashpadDirectories(p.databaseBase, dbPath)) return false;
    std::string attachment = baseName(p.attachment) + "=" + p.attachment;

    Crash::Database db(dbPath);
    std::string error;
    if (!db.initialize(error)) {
        LOG_FLT("[crashpad] Couldn't initialize crash report database");
        return false;
    }
    LOG_INF("[crashpad] Crashpad client id: %s", db.clientId().c_str());
    if (!p.upload)
        LOG_INF("[crashpad] sending is not allowed (yet): reports stay in the database");
    else if (url.empty())
        LOG_WRN("[crashpad] no upload URL: reports stay in the database");

    int sv[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, sv) != 0) {
        LOG_FLT("[crashpad] Couldn't start crashpad handler");
        return false;
    }
    if (sv[1] == kHandlerFd) {
        // dup2 onto itself would keep close-on-exec set.
        int moved = ::fcntl(sv[1], F_DUPFD_CLOEXEC, kHandlerFd + 1);
        ::close(sv[1]);
        sv[1] = moved;
    }
    std::vector<std::string> args{"--database=" + dbPath, "--url=" + url, "--fd=" + std::to_string(kHandlerFd),
                                  "--pid=" + std::to_string(::getpid())};
    if (!p.attachment.empty()) args.push_back("--attachment=" + attachment);
    pid_t pid = sv[1] >= 0 ? spawnHandler(p.handlerPath, args, sv[1]) : -1;
    if (sv[1] >= 0) ::close(sv[1]);
    if (pid <= 0 || !sendAnnotations(sv[0], annotations)) {
        ::close(sv[0]);
        LOG_FLT("[crashpad] Couldn't start crashpad handler");
        return false;
    }
    g_socket = sv[0];
    ::prctl(PR_SET_PTRACER, static_cast<unsigned long>(pid), 0, 0, 0);
    installHandlers();
    g_installed = true;
    LOG_INF("[crashpad] Crashpad handler has been started");
    return true;
}

bool stopCrashpad()
{
    if (!g_installed.exchange(false)) return false;
    for (int i = 0; i < kSignalCount; ++i) ::sigaction(kSignals[i], &g_previous[i], nullptr);
    LOG_INF("[crashpad] Crashpad handler has been stopped");
    return true;
}
