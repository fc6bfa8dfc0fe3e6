#pragma once
// TestSupport::PulseServer: a private PulseAudio server for one test (PULSE_SERVER=address()): its
// own runtime folder (named after prefix) and socket, one null sink, started tied to the test
// (startTiedChild) and stopped by its process id; the folder is removed at the end. Its log is
// server.log in that folder. ready() is false when the server did not answer within 20 seconds.
#include "TestSupport/TempDir.h"
#include "TestSupport/TiedChild.h"

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace TestSupport {

class PulseServer {
public:
    // sharedMemory: audio between the server and its clients in shared memory, as a desktop's
    // server has it (otherwise every block crosses the socket).
    explicit PulseServer(const std::string& prefix = "tk-pulse", bool sharedMemory = false) : m_dir(prefix)
    {
        const std::string socket = m_dir.path + "/native";
        std::vector<std::string> argv{"/usr/bin/pulseaudio",
                                      "-n",
                                      "--daemonize=no",
                                      "--exit-idle-time=-1",
                                      "--use-pid-file=no",
                                      sharedMemory ? "--disable-shm=no" : "--disable-shm=yes",
                                      "--log-target=stderr",
                                      "-L",
                                      "module-null-sink",
                                      "-L",
                                      "module-native-protocol-unix socket=" + socket + " auth-anonymous=1"};
        std::vector<std::string> envText{"HOME=" + m_dir.path, "XDG_RUNTIME_DIR=" + m_dir.path,
                                         "XDG_CONFIG_HOME=" + m_dir.path};
        for (char** e = environ; *e; ++e) {
            const std::string entry(*e);
            if (entry.rfind("HOME=", 0) != 0 && entry.rfind("XDG_", 0) != 0 && entry.rfind("PULSE_", 0) != 0)
                envText.push_back(entry);
        }
        const int fd = ::inotify_init1(IN_CLOEXEC);
        ::inotify_add_watch(fd, m_dir.path.c_str(), IN_CREATE);
        // Its output goes to a file: a server left behind by a crashed test must not hold the
        // test's own output pipe open.
        const std::string log = m_dir.path + "/server.log";
        const int logFd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        m_pid = startTiedChild(argv, &envText, {.out = logFd, .err = logFd, .close = {}});
        if (logFd >= 0) ::close(logFd);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (m_pid > 0 && !std::filesystem::exists(socket) && std::chrono::steady_clock::now() < deadline) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 100) > 0) {
                char buf[4096];
                [[maybe_unused]] ssize_t n = ::read(fd, buf, sizeof buf);
            }
        }
        ::close(fd);
        m_address = "unix:" + socket;
        // The socket's name appears at bind, before the server listens and runs its loop: on a
        // loaded machine a client in between is refused. Ready once it answers.
        while (m_pid > 0 && std::filesystem::exists(socket) && std::chrono::steady_clock::now() < deadline) {
            if (!pactl("info").empty()) {
                m_ready = true;
                break;
            }
            pollfd none{-1, 0, 0};
            ::poll(&none, 0, 20);
        }
    }
    ~PulseServer()
    {
        endTiedChild(m_pid, SIGTERM);
    }
    PulseServer(const PulseServer&) = delete;
    PulseServer& operator=(const PulseServer&) = delete;

    bool ready() const { return m_ready; }
    const std::string& address() const { return m_address; }
    pid_t pid() const { return m_pid; }

    // Runs pactl against this server; its first output line.
    std::string pactl(const std::string& args) const
    {
        const std::string cmd = "/usr/bin/pactl -s '" + m_address + "' " + args + " 2>/dev/null";
        std::string out;
        if (FILE* f = ::popen(cmd.c_str(), "r")) {
            char buf[256];
            if (std::fgets(buf, sizeof buf, f)) out = buf;
            ::pclose(f);
        }
        while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
        return out;
    }

private:
    TempDir m_dir;
    std::string m_address;
    pid_t m_pid = -1;
    bool m_ready = false;
};

} // namespace TestSupport
