#pragma once
// TestSupport::TiedChild: starts a program that ends with its test: it runs in a process group of
// its own (the group's id is its process id), which endTiedChild ends whole, and the kernel kills
// it when the thread that started it goes, so a test that crashes leaves no server behind holding
// its output open. Start tied children from the test's own thread.
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

extern char** environ;

namespace TestSupport {

struct ChildFds {
    int in = -1, out = -1, err = -1; // -1: the test's own
    std::vector<int> close;          // the test's ends of the pipes
};

// Starts argv[0] (a path) with envp (null: this process's environment); its process id, or -1.
inline pid_t startTiedChild(const std::vector<std::string>& argv, const std::vector<std::string>* env,
                            const ChildFds& fds)
{
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::vector<char*> envp;
    if (env) {
        for (const auto& e : *env) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
    }
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Only async-signal-safe calls until exec.
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent) ::_exit(127);
        if (fds.in >= 0) ::dup2(fds.in, STDIN_FILENO);
        if (fds.out >= 0) ::dup2(fds.out, STDOUT_FILENO);
        if (fds.err >= 0) ::dup2(fds.err, STDERR_FILENO);
        for (int fd : {fds.in, fds.out, fds.err})
            if (fd > STDERR_FILENO) ::close(fd);
        for (int fd : fds.close) ::close(fd);
        ::execve(args[0], args.data(), env ? envp.data() : ::environ);
        ::_exit(127);
    }
    if (pid > 0) ::setpgid(pid, pid); // either side may run first
    return pid;
}

// Sends sig to the child's whole group and reaps the child; its wait status.
inline int endTiedChild(pid_t pid, int sig)
{
    int status = -1;
    if (pid <= 0) return status;
    ::kill(-pid, sig);
    ::waitpid(pid, &status, 0);
    // What the child left of its group goes too.
    ::kill(-pid, SIGKILL);
    return status;
}

} // namespace TestSupport
