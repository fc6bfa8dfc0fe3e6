#pragma once
// ProcessCpu: what one running process spends, read from /proc: the CPU time of the whole process
// (its ended threads too), each live thread's run time by id and name, and its resident memory.
// A sample taken before and one after a span give the span's CPU as a share of one core.
#include <sys/types.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace CallCost {

class ProcessCpu {
public:
    struct Thread {
        std::string name;
        double seconds = 0;
        double wakeups = 0; // voluntary context switches: each sleep ends in a wake-up
    };
    struct Sample {
        std::chrono::steady_clock::time_point at;
        double processSeconds = 0; // user and system time of the process
        double minorFaults = 0;    // of the process, its ended threads too
        std::map<pid_t, Thread> threads;
    };
    // One thread name's share of a core over a span, highest first.
    struct Share {
        std::string name;
        double percent = 0;
        double wakeupsPerSecond = 0;
    };
    struct Span {
        double processPercent = 0;
        double mainThreadPercent = 0; // the thread whose id is the process's: the UI thread
        double mainThreadWakeupsPerSecond = 0;
        double wakeupsPerSecond = 0;  // of the live threads, the UI thread among them
        double minorFaultsPerSecond = 0;
        std::vector<Share> byName;    // the other threads, grouped by name
    };

    explicit ProcessCpu(pid_t pid) : m_pid(pid) {}

    Sample sample() const;
    Span span(const Sample& from, const Sample& to) const;
    // The resident set in MiB (-1 once the process is gone) and its anonymous, file-backed and
    // shared-memory parts.
    struct Resident {
        double total = -1, anon = -1, file = -1, shmem = -1;
    };
    Resident resident() const;
    double residentMiB() const { return resident().total; }
    pid_t pid() const { return m_pid; }

private:
    pid_t m_pid;
};

} // namespace CallCost
