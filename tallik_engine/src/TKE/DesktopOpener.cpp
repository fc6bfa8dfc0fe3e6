#include "TKE/DesktopOpener.h"

#include "Log/Log.h"
#include "Log/Redact.h"

#include <cerrno>
#include <cstring>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace TKE {

pid_t DesktopOpener::spawn(const std::string& path, std::string& errorText, const std::string& program)
{
    if (path.empty()) {
        errorText = "no file to open";
        return -1;
    }
    std::string arg = path[0] == '/' ? path : "./" + path;
    std::string prog = program;
    char* argv[] = {prog.data(), arg.data(), nullptr};
    pid_t pid = -1;
    int rc = posix_spawnp(&pid, prog.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        errorText = "Can't start " + program + ": " + std::strerror(rc);
        return -1;
    }
    LOG_EVT("TKE:: opened %s with %s (pid %d)", (path[0] == '/' ? Log::textSize(path) : Log::urlHost(path)).c_str(),
            program.c_str(), static_cast<int>(pid));
    return pid;
}

void DesktopOpener::open(const std::string& path, std::string& errorText)
{
    pid_t pid = spawn(path, errorText);
    if (pid <= 0)
        return;
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

} // namespace TKE
