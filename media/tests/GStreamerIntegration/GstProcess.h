#pragma once
// GstProcess: one gst-launch-1.0 pipeline run by a test, its output on a pipe. poll() waits for the
// output and the exit with a bounded limit; the destructor stops the process by its own id.
// A verbose process prints its elements' property changes, so a udpsrc given port=0 tells the
// port it bound (boundUdpPort): a port handed over from a closed probe socket can be taken by
// another process in between.

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace MediaTest {

inline bool gstLaunchInstalled()
{
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        if (!dir.empty() && ::access((dir + "/gst-launch-1.0").c_str(), X_OK) == 0) return true;
    }
    return false;
}

class GstProcess {
public:
    enum class Output { Quiet, Verbose };

    explicit GstProcess(const std::string& pipeline, Output output = Output::Quiet)
    {
        std::vector<std::string> argv = {"gst-launch-1.0", output == Output::Verbose ? "-v" : "-q", "-e"};
        std::stringstream words(pipeline);
        for (std::string word; words >> word;) argv.push_back(word);
        int fds[2];
        if (::pipe(fds) != 0) return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::dup2(fds[1], 1);
            ::dup2(fds[1], 2);
            ::close(fds[0]);
            ::close(fds[1]);
            std::vector<char*> args;
            for (auto& a : argv) args.push_back(a.data());
            args.push_back(nullptr);
            ::execvp(args[0], args.data());
            ::_exit(127);
        }
        ::close(fds[1]);
        m_out = fds[0];
    }
    ~GstProcess()
    {
        if (m_pid > 0 && !m_exited) {
            ::kill(m_pid, SIGTERM);
            int status = 0;
            ::waitpid(m_pid, &status, 0);
        }
        if (m_out >= 0) ::close(m_out);
    }
    GstProcess(const GstProcess&) = delete;
    GstProcess& operator=(const GstProcess&) = delete;

    bool started() const { return m_pid > 0; }
    bool exited() const { return m_exited; }
    int exitCode() const { return m_code; }
    const std::string& output() const { return m_text; }

    // Waits up to timeoutMs for output or the exit; true once the process has exited. The end of
    // its output comes as the process exits, a moment before it can be reaped: the exit is then
    // waited for, so a caller's loop of polls does not spin through its count in that moment.
    bool poll(int timeoutMs)
    {
        if (m_exited) return true;
        int flags = WNOHANG;
        if (m_out >= 0) {
            pollfd p{m_out, POLLIN, 0};
            if (::poll(&p, 1, timeoutMs) > 0) {
                char buffer[512];
                const ssize_t n = ::read(m_out, buffer, sizeof buffer);
                if (n > 0) m_text.append(buffer, size_t(n));
                if (n == 0) {
                    ::close(m_out);
                    m_out = -1;
                    flags = 0;
                }
            }
        } else {
            flags = 0;
        }
        int status = 0;
        if (::waitpid(m_pid, &status, flags) == m_pid) {
            m_exited = true;
            m_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        return m_exited;
    }

    // The port the pipeline's udpsrc (given port=0) bound, waited for up to timeoutMs; 0 when the
    // process ended or the time ran out first. Needs a verbose process.
    uint16_t boundUdpPort(int timeoutMs)
    {
        static const std::string kSource = "GstUDPSrc:";
        static const std::string kPort = ": port = ";
        const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (bool last = false;;) {
            for (size_t at = m_text.find(kSource); at != std::string::npos; at = m_text.find(kSource, at + 1)) {
                const size_t end = m_text.find('\n', at);
                const size_t port = m_text.find(kPort, at);
                if (end == std::string::npos || port == std::string::npos || port > end) continue;
                const unsigned long value = std::strtoul(m_text.c_str() + port + kPort.size(), nullptr, 10);
                if (value > 0 && value <= 65535) return uint16_t(value);
            }
            if (last) return 0;
            last = poll(10) || std::chrono::steady_clock::now() > limit;
        }
    }

private:
    pid_t m_pid = -1;
    int m_out = -1;
    bool m_exited = false;
    int m_code = -1;
    std::string m_text;
};

} // namespace MediaTest
