/*
 * Turns the text of /proc files for one process into CPU, wake-up, page-fault and memory figures.
 * A sample holds running totals, so one alone says little: span subtracts an earlier sample from a
 * later one and divides by the steady-clock time between them. Threads are matched across the two
 * samples by thread id and only then summed by name. Resident memory is a momentary reading and
 * needs no second sample.
 */
#include "ProcessCpu.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace CallCost {

namespace {

// Reads to the end of the stream, since /proc files report no useful size. A file that can't be
// opened gives an empty string, which the callers take as a thread or process that has gone.
std::string readFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// utime + stime of a /proc stat line, in seconds, and its minor faults; the name between the
// parentheses may hold spaces.
void readStat(const std::string& stat, double& seconds, double& minorFaults)
{
    // The search runs from the end because the name may itself contain a parenthesis: "7 (a) b) S
    // 1" leaves "S 1". Without one the outputs keep the caller's values.
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) return;
    std::istringstream rest(stat.substr(close + 2));
    std::string field;
    unsigned long long minflt = 0, utime = 0, stime = 0;
    // Fields 3..9, minflt (10), 11..13, then utime (14) and stime (15).
    for (int i = 3; i <= 9 && rest >> field; ++i) {
    }
    rest >> minflt;
    for (int i = 11; i <= 13 && rest >> field; ++i) {
    }
    rest >> utime >> stime;
    // Both counts are in clock ticks: 250 ticks at 100 per second make 2.5 seconds.
    seconds = double(utime + stime) / double(::sysconf(_SC_CLK_TCK));
    minorFaults = double(minflt);
}

std::string trimmed(std::string s)
{
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    const size_t first = s.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : s.substr(first);
}

double voluntarySwitches(const std::string& status)
{
    static constexpr char kKey[] = "voluntary_ctxt_switches:";
    // The key is also the tail of "nonvoluntary_ctxt_switches:", so this relies on the voluntary
    // line coming first in status.
    const size_t at = status.find(kKey);
    return at == std::string::npos ? 0 : std::strtod(status.c_str() + at + sizeof(kKey) - 1, nullptr);
}

} // namespace

ProcessCpu::Sample ProcessCpu::sample() const
{
    Sample s;
    s.at = std::chrono::steady_clock::now();
    const std::string base = "/proc/" + std::to_string(m_pid);
    readStat(readFile(base + "/stat"), s.processSeconds, s.minorFaults);
    // With the error code, a task directory that can't be opened gives an empty loop instead of an
    // exception.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(base + "/task", ec)) {
        const std::string dir = entry.path().string();
        // schedstat's first field: the time on a CPU in nanoseconds, finer than stat's ticks.
        std::istringstream sched(readFile(dir + "/schedstat"));
        unsigned long long ns = 0;
        // A thread that ended after the listing has no schedstat to read and is left out.
        if (!(sched >> ns)) continue;
        Thread t;
        t.name = trimmed(readFile(dir + "/comm"));
        t.seconds = double(ns) / 1e9;
        t.wakeups = voluntarySwitches(readFile(dir + "/status"));
        s.threads[pid_t(std::stol(entry.path().filename().string()))] = t;
    }
    return s;
}

ProcessCpu::Span ProcessCpu::span(const Sample& from, const Sample& to) const
{
    Span out;
    const double wall = std::chrono::duration<double>(to.at - from.at).count();
    if (wall <= 0) return out;
    out.processPercent = 100.0 * (to.processSeconds - from.processSeconds) / wall;
    out.minorFaultsPerSecond = (to.minorFaults - from.minorFaults) / wall;
    std::map<std::string, Share> byName;
    for (const auto& [tid, t] : to.threads) {
        const auto before = from.threads.find(tid);
        const bool old = before != from.threads.end();
        // A thread absent from the first sample started within the span, so its whole time counts.
        // One that ended before the second sample shows only in the process's total.
        const double spent = t.seconds - (old ? before->second.seconds : 0.0);
        const double woken = (t.wakeups - (old ? before->second.wakeups : 0.0)) / wall;
        out.wakeupsPerSecond += woken;
        if (tid == m_pid) {
            out.mainThreadPercent = 100.0 * spent / wall;
            out.mainThreadWakeupsPerSecond = woken;
            continue;
        }
        // Threads of one name add up: two at 10% and 5% give a single entry of 15%.
        Share& share = byName[t.name];
        share.name = t.name;
        share.percent += 100.0 * spent / wall;
        share.wakeupsPerSecond += woken;
    }
    for (const auto& [name, share] : byName) out.byName.push_back(share);
    std::sort(out.byName.begin(), out.byName.end(), [](const Share& a, const Share& b) { return a.percent > b.percent; });
    return out;
}

ProcessCpu::Resident ProcessCpu::resident() const
{
    std::istringstream in(readFile("/proc/" + std::to_string(m_pid) + "/status"));
    Resident r;
    std::string line;
    const auto field = [&](const char* name, double& to) {
        const size_t length = std::char_traits<char>::length(name);
        // Only a match at the start of the line counts. The value is in kB and stod stops at the
        // unit: "VmRSS: 20480 kB" gives 20. Fields with no line stay at -1.
        if (line.rfind(name, 0) == 0) to = std::stod(line.substr(length)) / 1024.0;
    };
    while (std::getline(in, line)) {
        field("VmRSS:", r.total);
        field("RssAnon:", r.anon);
        field("RssFile:", r.file);
        field("RssShmem:", r.shmem);
    }
    return r;
}

} // namespace CallCost
