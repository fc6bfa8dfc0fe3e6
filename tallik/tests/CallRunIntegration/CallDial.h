#pragma once
// CallRun's steps of a call as a person takes them: a side dials a number from its Phone tab; B
// answers in the incoming-call window it rang in, and both legs join one SBC room; a side is told
// to quit as the tray's Quit does.
#include "CallRun.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <iostream>
#include <poll.h>
#include <string>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace CallRun {

// side types number on its Phone tab's dial pad (the field then shows digits) and calls.
inline void dial(const AppSide& side, const std::string& number, const std::string& digits)
{
    ASSERT_NO_FATAL_FAILURE(side.clickWhenShown("mwButton.phone"));
    ASSERT_NO_FATAL_FAILURE(side.clickWhenShown("dialInput"));
    side.type(number);
    ASSERT_TRUE(side.waitForText("dialInput", digits)) << Run::probes(side);
    ASSERT_NO_FATAL_FAILURE(side.clickWhenShown("dialCall"));
}

inline void aDialsB(Run& run)
{
    ASSERT_NO_FATAL_FAILURE(dial(run.a, ChatRun::Run::kBobPhone, "2025550177"));
}

inline void bAnswers(Run& run, int ringing)
{
    ASSERT_NE(ringing, 0) << Run::probes(run.b) << run.b.log();
    ASSERT_NO_FATAL_FAILURE(run.b.clickWhenShown("incomingCallAccept", ringing));
    ASSERT_TRUE(run.a.waitUntil([&] { return run.bothLegsInOneRoom(); }, kCallWait)) << run.a.log() << run.b.log();
}

// The call of A and B has ended: at the service, in the SBC and on both screens.
inline void callEnded(Run& run, uint64_t userA, uint64_t userB)
{
    EXPECT_TRUE(run.a.waitUntil([&] { return run.callsOf(userA).empty() && run.callsOf(userB).empty(); }, kCallWait))
        << "the service still holds the call";
    EXPECT_TRUE(run.a.waitUntil([&] { return run.inCall().empty(); }, kCallWait)) << "a leg stays";
    for (const AppSide* side : {&run.a, &run.b})
        EXPECT_TRUE(side->waitUntil([&] { return Run::windowShowing(*side, "callHangup") == 0; }, kCallWait))
            << Run::probes(*side);
}

// How long a program may take to quit in any call state.
inline constexpr auto kQuitLimit = std::chrono::seconds(3);

// "runs" while side's program runs, else how it ended ("not started" before it started).
inline std::string stateOf(const AppSide& side)
{
    int status = 0;
    const pid_t pid = side.app ? side.app->pid() : -1;
    if (pid <= 0) return "not started";
    return ::waitpid(pid, &status, WNOHANG) == 0 ? "runs" : "ended (status " + std::to_string(status) + ")";
}

// Tells side's program to quit (SIGTERM, the tray's Quit path); true when it exited with status 0
// within kQuitLimit (how it ended otherwise goes to stderr), took how long it ran after it was told.
inline bool quitsInTime(AppSide& side, std::chrono::milliseconds& took)
{
    const pid_t pid = side.app ? side.app->pid() : -1;
    if (pid <= 0) return false;
    const int fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (fd < 0) return false;
    const auto asked = std::chrono::steady_clock::now();
    ::kill(pid, SIGTERM);
    pollfd p{fd, POLLIN, 0};
    const bool ended = ::poll(&p, 1, static_cast<int>(std::chrono::milliseconds(kQuitLimit).count())) == 1;
    ::close(fd);
    took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - asked);
    if (!ended) return false;
    const int status = side.app->wait();
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
    std::cerr << "pid " << pid << " ended "
              << (WIFSIGNALED(status) ? "by signal " + std::to_string(WTERMSIG(status))
                                      : "with status " + std::to_string(WEXITSTATUS(status)))
              << "\n";
    return false;
}

} // namespace CallRun
