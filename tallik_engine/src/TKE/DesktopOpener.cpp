/*
 * Turns a target into one argument, either an unchanged URL or an absolute path, and starts a
 * program with it. spawn() leaves the child to its caller, who must wait for it; open() does that
 * waiting itself. Failures come back through the error text and the optional code.
 */
#include "TKE/DesktopOpener.h"

#include "Log/Log.h"
#include "Log/Redact.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace TKE {

namespace {

bool isAsciiAlpha(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

} // namespace

bool DesktopOpener::isUrl(const std::string& target) noexcept
{
    // A scheme must start with a letter, so "/tmp/a:b" is a path although it contains a colon.
    if (target.empty() || !isAsciiAlpha(target[0])) return false;
    for (size_t i = 1; i < target.size(); ++i) {
        const char c = target[i];
        if (c == ':') return true;
        if (!isAsciiAlpha(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') return false;
    }
    return false;
}

std::string DesktopOpener::described(const std::string& target)
{
    return isUrl(target) ? Log::urlHost(target) : "a file";
}

pid_t DesktopOpener::spawn(const std::string& target, std::string& errorText, const std::string& program,
                           int* errorCode)
{
    auto fail = [&](std::string text, int code) {
        errorText = std::move(text);
        if (errorCode) *errorCode = code;
        return pid_t(-1);
    };
    if (target.empty()) return fail("nothing to open", EINVAL);
    std::string arg = target;
    if (!isUrl(target) && target[0] != '/') {
        std::error_code ec;
        arg = std::filesystem::absolute(target, ec).string();
        if (ec || arg.empty() || arg[0] != '/') return fail("no absolute path for the file", ec ? ec.value() : EINVAL);
    }
    // argv needs writable char pointers, so the program name is copied too. Both strings must live
    // until the call below returns.
    std::string prog = program;
    char* argv[] = {prog.data(), arg.data(), nullptr};
    pid_t pid = -1;
    // posix_spawnp returns the error number instead of setting errno, so rc is what gets reported.
    // A program name without a slash is searched for in PATH.
    int rc = posix_spawnp(&pid, prog.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) return fail("Can't start " + program + ": " + std::strerror(rc), rc);
    LOG_EVT("TKE:: opened %s with %s (pid %d)", described(arg).c_str(), program.c_str(), static_cast<int>(pid));
    return pid;
}

void DesktopOpener::open(const std::string& target, std::string& errorText, int* errorCode)
{
    pid_t pid = spawn(target, errorText, "xdg-open", errorCode);
    if (pid <= 0) return;
    // A child nobody waits for would remain a zombie. The separate thread lets the caller go on at
    // once, and it holds the pid by value because this frame ends first.
    std::thread([pid] {
        int status = 0;
        // A signal can interrupt the wait before the child ends, so only EINTR repeats it.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    }).detach();
}

} // namespace TKE
