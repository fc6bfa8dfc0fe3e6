#pragma once
// DesktopTest::Child: a test helper program started with its standard output on a pipe. Lines are
// read as it writes them; stop() ends it and its process group and reaps it. It dies with the test
// (TestSupport::startTiedChild).
#include "TestSupport/TestPaths.h"
#include "TestSupport/TiedChild.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace DesktopTest {

class Child {
public:
    // env entries ("NAME=value") are added to this process's environment.
    explicit Child(std::vector<std::string> argv, const std::vector<std::string>& env = {})
    {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return;
        std::vector<std::string> envText(env);
        for (char** e = environ; *e; ++e) envText.emplace_back(*e);
        m_pid = TestSupport::startTiedChild(argv, &envText, {.out = fds[1], .close = {}});
        ::close(fds[1]);
        m_out = ::fdopen(fds[0], "r");
    }
    ~Child()
    {
        stop(SIGKILL);
        if (m_out) std::fclose(m_out);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t pid() const { return m_pid; }
    // The next line without its line feed; empty at the end of the output.
    std::string readLine()
    {
        char buf[4096];
        if (!m_out || !std::fgets(buf, sizeof buf, m_out)) return {};
        std::string s(buf);
        if (!s.empty() && s.back() == '\n') s.pop_back();
        return s;
    }
    // Waits for the end; the wait status.
    int wait()
    {
        if (m_pid <= 0) return m_status;
        ::waitpid(m_pid, &m_status, 0);
        m_pid = -1;
        return m_status;
    }
    // Ends the program and what it started in its group.
    int stop(int sig = SIGTERM)
    {
        if (m_pid <= 0) return m_status;
        m_status = TestSupport::endTiedChild(m_pid, sig);
        m_pid = -1;
        return m_status;
    }

private:
    pid_t m_pid = -1;
    int m_status = -1;
    FILE* m_out = nullptr;
};

// The folder of the test helper programs (the build's desktop folder).
inline std::string helperPath(const char* name)
{
    return std::string(TK_BINARY_DIR) + "/desktop/" + name;
}

} // namespace DesktopTest
