#pragma once
// ChildProcess: a peer program started by a test (openssl s_server, tinyproxy) with its standard
// output and error on one pipe. waitForLine waits on the pipe (poll) with a bounded limit; the
// destructor stops the process by its own id.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <netinet/in.h>
#include <arpa/inet.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace TestUtil {

class ChildProcess {
public:
    explicit ChildProcess(const std::vector<std::string>& argv)
    {
        int fds[2], in[2];
        if (pipe(fds) != 0) return;
        if (pipe(in) != 0) {
            close(fds[0]);
            close(fds[1]);
            return;
        }
        m_pid = fork();
        if (m_pid == 0) {
            dup2(fds[1], 1);
            dup2(fds[1], 2);
            close(fds[0]);
            close(fds[1]);
            // Standard input stays open (and silent) while the process lives.
            dup2(in[0], 0);
            close(in[0]);
            close(in[1]);
            std::vector<char*> args;
            for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            execvp(args[0], args.data());
            _exit(127);
        }
        close(fds[1]);
        close(in[0]);
        m_out = fds[0];
        m_in = in[1];
    }
    ~ChildProcess()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            int status = 0;
            waitpid(m_pid, &status, 0);
        }
        if (m_out >= 0) close(m_out);
        if (m_in >= 0) close(m_in);
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return m_pid; }
    const std::string& output() const { return m_text; }

    // Reads output until a line satisfies match (returned) or the limit passes (empty text).
    std::string waitForLine(const std::function<bool(const std::string&)>& match,
                            std::chrono::milliseconds limit = std::chrono::seconds(10))
    {
        auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            size_t start = 0, nl;
            while ((nl = m_text.find('\n', start)) != std::string::npos) {
                std::string line = m_text.substr(start, nl - start);
                start = nl + 1;
                if (start > m_scanned) {
                    m_scanned = start;
                    if (match(line)) return line;
                }
            }
            auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0 || m_out < 0) return {};
            pollfd p{m_out, POLLIN, 0};
            if (poll(&p, 1, int(left.count())) <= 0) return {};
            char buf[4096];
            ssize_t n = read(m_out, buf, sizeof buf);
            if (n <= 0) return {};
            m_text.append(buf, size_t(n));
        }
    }

private:
    pid_t m_pid = -1;
    int m_out = -1;
    int m_in = -1;
    std::string m_text;
    size_t m_scanned = 0;
};

// A port that was free a moment ago on 127.0.0.1 (for peers that cannot listen on port 0).
inline uint16_t freeLoopbackPort()
{
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    socklen_t len = sizeof a;
    uint16_t port = 0;
    if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    close(s);
    return port;
}

} // namespace TestUtil
