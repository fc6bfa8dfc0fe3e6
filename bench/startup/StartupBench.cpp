// Start-up of the real program next to an empty Qt window, in interleaved rounds on one Xvfb display
// (the sign-in runs' harness: devservice in-process, the program in a home of its own, signed in once
// by a scanned QR code, so every measured start goes straight to the main window). Each round starts
// the empty window, then the program: the time from the spawn to the first paint handled (the
// program's "#1 is ready" log line, the window's own print), and 5 s after the spawn each process's
// resident memory, its shared libraries and its threads. The last round's program is broken down by
// mapping and by library family (what each megabyte is; each round by family) and its threads are named.
// Then, in the same round, what the program costs while nobody uses it: signed in and idle on its main
// window, and signed out on the welcome page (a fresh home of its own, waiting), each measured over
// the idle span from 10 s after its spawn with the UI probe quiet (it then looks once a second for
// the end of the quiet): the share of a core its threads spend (their run time, in ns) and their
// wake-ups a second (voluntary context switches), with the threads that wake most.
// Usage: bench_startup [--rounds=N] [--idle-seconds=N] [--app=<program layout folder>]
//   prints key=value lines and the breakdown; --app measures another build's layout (e.g. an older
//   commit's build-bench/app) with this harness.
#include "SignInIntegration/AppRun.h"

#include "calls/ProcessCpu.h"
#include "support/Rounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

int g_rounds = 5;
int g_idleSeconds = 20;
std::string g_program = "tallik"; // relative to the layout the harness runs
constexpr auto kSettle = std::chrono::seconds(5);
constexpr auto kIdleFrom = std::chrono::seconds(10);

int64_t wallMicros()
{
    timespec ts{};
    ::clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

std::string range(std::vector<double> v, const char* format)
{
    std::sort(v.begin(), v.end());
    char buf[96];
    std::snprintf(buf, sizeof buf, format, median(v), v.front(), v.back());
    return buf;
}

double loadAverage()
{
    double one = 0;
    std::ifstream("/proc/loadavg") >> one;
    return one;
}

// The wall-clock time (UTC, microseconds) of the program's first "#1 is ready" line, or 0.
int64_t readyAt(const std::string& log)
{
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) {
        if (line.find("#1 is ready") == std::string::npos) continue;
        tm t{};
        int ms = 0;
        if (std::sscanf(line.c_str(), "[%d-%d-%d %d:%d:%d.%d", &t.tm_year, &t.tm_mon, &t.tm_mday, &t.tm_hour,
                        &t.tm_min, &t.tm_sec, &ms) != 7)
            continue;
        t.tm_year -= 1900;
        t.tm_mon -= 1;
        return static_cast<int64_t>(::timegm(&t)) * 1000000 + ms * 1000;
    }
    return 0;
}

// One process's memory: resident kB by mapping (the file, or [heap], [stack], [anon]...).
struct Memory {
    double rssKb = 0;
    std::map<std::string, double> byMapping;
    int libraries = 0;
    std::vector<std::string> threads;
};

Memory memoryOf(pid_t pid)
{
    Memory m;
    std::ifstream smaps("/proc/" + std::to_string(pid) + "/smaps");
    std::string current = "[anon]";
    std::set<std::string> libs;
    for (std::string line; std::getline(smaps, line);) {
        const size_t colon = line.find(':');
        const bool field = colon != std::string::npos && colon < line.find(' ') &&
                           line.find('-') > colon;
        if (!field) {
            // "start-end perms offset dev inode [path]"
            std::istringstream f(line);
            std::string addr, perms, offset, dev, inode, path;
            f >> addr >> perms >> offset >> dev >> inode;
            std::getline(f >> std::ws, path);
            current = path.empty() ? "[anon]" : path;
            if (current.find(".so") != std::string::npos) libs.insert(current);
            continue;
        }
        if (line.compare(0, 4, "Rss:") == 0) {
            const double kb = std::atof(line.c_str() + 4);
            m.byMapping[current] += kb;
            m.rssKb += kb;
        }
    }
    m.libraries = static_cast<int>(libs.size());
    const std::string task = "/proc/" + std::to_string(pid) + "/task";
    if (DIR* d = ::opendir(task.c_str())) {
        while (dirent* e = ::readdir(d)) {
            if (e->d_name[0] == '.') continue;
            std::string name;
            std::getline(std::ifstream(task + "/" + e->d_name + "/comm"), name);
            m.threads.push_back(name);
        }
        ::closedir(d);
    }
    std::sort(m.threads.begin(), m.threads.end());
    return m;
}

// The family a mapping belongs to, for the breakdown.
std::string familyOf(const std::string& mapping)
{
    if (mapping[0] == '[') return mapping == "[heap]" || mapping == "[anon]" ? "heap and anonymous" : mapping;
    const std::string base = mapping.substr(mapping.rfind('/') + 1);
    struct Family {
        const char* prefix;
        const char* name;
    };
    static const Family families[] = {
        {"libQt6", "Qt"}, {"libicu", "ICU"},
        {"libavcodec", "media (FFmpeg, codecs, sound)"}, {"libavformat", "media (FFmpeg, codecs, sound)"},
        {"libavutil", "media (FFmpeg, codecs, sound)"}, {"libswscale", "media (FFmpeg, codecs, sound)"},
        {"libswresample", "media (FFmpeg, codecs, sound)"}, {"libavfilter", "media (FFmpeg, codecs, sound)"},
        {"libavdevice", "media (FFmpeg, codecs, sound)"}, {"libvpx", "media (FFmpeg, codecs, sound)"},
        {"libopus", "media (FFmpeg, codecs, sound)"}, {"libspeex", "media (FFmpeg, codecs, sound)"},
        {"libspandsp", "media (FFmpeg, codecs, sound)"}, {"libwebrtc", "media (FFmpeg, codecs, sound)"},
        {"libpulse", "media (FFmpeg, codecs, sound)"}, {"libasound", "media (FFmpeg, codecs, sound)"},
        {"libx264", "media (FFmpeg, codecs, sound)"}, {"libx265", "media (FFmpeg, codecs, sound)"},
        {"libdav1d", "media (FFmpeg, codecs, sound)"}, {"libaom", "media (FFmpeg, codecs, sound)"},
        {"libgst", "media (FFmpeg, codecs, sound)"}, {"libsrtp", "media (FFmpeg, codecs, sound)"},
        {"libssl", "OpenSSL"}, {"libcrypto", "OpenSSL"},
        {"libX", "X11 and xcb"}, {"libxcb", "X11 and xcb"}, {"libxkb", "X11 and xcb"},
        {"libGL", "GL and drivers"}, {"libEGL", "GL and drivers"}, {"libLLVM", "GL and drivers"},
        {"libgallium", "GL and drivers"}, {"swrast", "GL and drivers"}, {"libdrm", "GL and drivers"},
        {"libglapi", "GL and drivers"}, {"libfont", "fonts"}, {"libfreetype", "fonts"}, {"libharfbuzz", "fonts"},
        {"libstdc++", "C and C++ runtime"}, {"libc.so", "C and C++ runtime"}, {"libm.so", "C and C++ runtime"},
        {"ld-linux", "C and C++ runtime"}, {"libgcc", "C and C++ runtime"},
        {"app", "our UI module (libapp.so)"}, {"libapp", "our UI module (libapp.so)"},
        {"tallik", "our program (tallik)"},
    };
    for (const Family& f : families)
        if (base.rfind(f.prefix, 0) == 0) return f.name;
    if (base.find(".ttf") != std::string::npos || base.find(".otf") != std::string::npos) return "fonts";
    if (base.find(".so") != std::string::npos) return "other shared libraries";
    return "other files";
}

// Resident kB by library family, largest first.
std::vector<std::pair<double, std::string>> byFamily(const Memory& m)
{
    std::map<std::string, double> families;
    for (const auto& [mapping, kb] : m.byMapping) families[familyOf(mapping)] += kb;
    std::vector<std::pair<double, std::string>> sorted;
    for (const auto& [name, kb] : families) sorted.emplace_back(kb, name);
    std::sort(sorted.rbegin(), sorted.rend());
    return sorted;
}

// One line of a round: its families of 0.1 MB and more.
void printFamilies(int round, const Memory& m)
{
    std::printf("round %d tallik MB by family:", round);
    for (const auto& [kb, name] : byFamily(m))
        if (kb >= 102.4) std::printf(" %s %.1f;", name.c_str(), kb / 1024);
    std::printf("\n");
}

void printBreakdown(const char* who, const Memory& m)
{
    const auto sorted = byFamily(m);
    std::printf("%s resident by family (MB):\n", who);
    for (const auto& [kb, name] : sorted) std::printf("  %6.1f  %s\n", kb / 1024, name.c_str());
    std::vector<std::pair<double, std::string>> top;
    for (const auto& [mapping, kb] : m.byMapping) top.emplace_back(kb, mapping);
    std::sort(top.rbegin(), top.rend());
    std::printf("%s largest mappings (MB):\n", who);
    for (size_t i = 0; i < top.size() && i < 25; ++i)
        std::printf("  %6.1f  %s\n", top[i].first / 1024, top[i].second.c_str());
    std::map<std::string, int> names;
    for (const std::string& t : m.threads) ++names[t];
    std::printf("%s threads (%zu):", who, m.threads.size());
    for (const auto& [name, n] : names) std::printf(n > 1 ? " %s x%d" : " %s", name.c_str(), n);
    std::printf("\n");
}

// What a process spends while left alone over one span.
struct Idle {
    double percent = 0;         // its live threads' run time over the span, % of a core
    double wakeupsPerSecond = 0;
    std::string wakers;         // the threads that woke most, "name n/s"
};

// Measures pid from spawn + kIdleFrom for g_idleSeconds, the probe quiet meanwhile.
Idle idleOf(const SignInRun::AppSide& side, pid_t pid, int64_t spawn)
{
    std::this_thread::sleep_until(std::chrono::system_clock::time_point(std::chrono::microseconds(spawn)) + kIdleFrom);
    side.quietProbe(true);
    const CallCost::ProcessCpu cpu(pid);
    const auto from = cpu.sample();
    std::this_thread::sleep_for(std::chrono::seconds(g_idleSeconds));
    const auto span = cpu.span(from, cpu.sample());
    side.quietProbe(false);
    Idle idle;
    idle.percent = span.mainThreadPercent;
    idle.wakeupsPerSecond = span.wakeupsPerSecond;
    std::vector<CallCost::ProcessCpu::Share> byName = span.byName;
    byName.push_back({"UI thread", span.mainThreadPercent, span.mainThreadWakeupsPerSecond});
    for (const auto& share : span.byName) idle.percent += share.percent;
    std::sort(byName.begin(), byName.end(), [](const auto& a, const auto& b) { return a.wakeupsPerSecond > b.wakeupsPerSecond; });
    char buf[96];
    for (size_t i = 0; i < byName.size() && i < 5 && byName[i].wakeupsPerSecond >= 0.05; ++i) {
        std::snprintf(buf, sizeof buf, "%s%s %.1f/s", i ? ", " : "", byName[i].name.c_str(), byName[i].wakeupsPerSecond);
        idle.wakers += buf;
    }
    return idle;
}

class StartupRun : public DesktopTest::LocalService {
public:
    StartupRun() : LocalService("tk-startup-service"), side(*this, "tk-startup"), welcome(*this, "tk-startup-welcome")
    {
        side.program = welcome.program = g_program;
    }
    SignInRun::AppSide side;
    SignInRun::AppSide welcome; // never signed in: its start shows the welcome page
};

TEST(StartupBench, FirstWindowAndMemory)
{
    StartupRun run;
    auto& side = run.side;
    const std::vector<std::string> env{"TZ=UTC"};
    side.start(env);
    ASSERT_FALSE(side.display.empty()) << "Xvfb gave no display";
    ASSERT_NO_FATAL_FAILURE(side.signInByQr(run.webApi->demoSubscriptionId(), "bench_startup_qr"));
    // The quit path stores the sign-in: the next start shows the main window.
    side.app->stop(SIGTERM);
    side.stop();

    const std::string log = side.dir + "/home/.tk/tallik-app.log";
    std::vector<double> oursMs, floorMs, oursMb, floorMb, oursLibs, floorLibs, oursThreads, floorThreads, loads;
    std::vector<double> idlePercent, idleWakeups, welcomePercent, welcomeWakeups;
    Memory lastOurs, lastFloor;
    for (int round = 0; round < g_rounds; ++round) {
        loads.push_back(loadAverage());
        {
            const int64_t spawn = wallMicros();
            DesktopTest::Child window({TK_EMPTY_WINDOW}, {"DISPLAY=" + side.display, "QT_QPA_PLATFORM=xcb"});
            const std::string line = window.readLine();
            ASSERT_EQ(line.rfind("painted ", 0), 0u) << "the empty window printed [" << line << "]";
            floorMs.push_back((std::atoll(line.c_str() + 8) - spawn) / 1000.0);
            std::this_thread::sleep_until(std::chrono::system_clock::time_point(std::chrono::microseconds(spawn)) +
                                          kSettle);
            lastFloor = memoryOf(window.pid());
            window.stop(SIGKILL);
        }
        {
            std::remove(log.c_str());
            const int64_t spawn = wallMicros();
            side.start(env);
            int64_t ready = 0;
            const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while ((ready = readyAt(DesktopTest::readFile(log))) == 0 && std::chrono::steady_clock::now() < limit)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ASSERT_NE(ready, 0) << "no first window within 30 s\n" << side.log();
            oursMs.push_back((ready - spawn) / 1000.0);
            std::this_thread::sleep_until(std::chrono::system_clock::time_point(std::chrono::microseconds(spawn)) +
                                          kSettle);
            ASSERT_TRUE(side.find("signedIn") || side.waitFor("signedIn", 1, std::chrono::seconds(10)))
                << "the start did not go to the main window\n" << DesktopTest::readFile(side.probeFile());
            lastOurs = memoryOf(side.app->pid());
            const Idle idle = idleOf(side, side.app->pid(), spawn);
            idlePercent.push_back(idle.percent);
            idleWakeups.push_back(idle.wakeupsPerSecond);
            std::printf("round %d signed in, idle: %.3f %% of a core, %.1f wake-ups/s (%s)\n", round, idle.percent,
                        idle.wakeupsPerSecond, idle.wakers.c_str());
            side.app->stop(SIGTERM);
            side.stop();
        }
        {
            auto& page = run.welcome;
            const int64_t spawn = wallMicros();
            page.start(env);
            ASSERT_TRUE(page.waitFor("wizardContinue", 1, std::chrono::seconds(30)))
                << "no welcome page\n" << page.log();
            ASSERT_FALSE(page.find("signedIn")) << "the fresh home signed in";
            const Idle idle = idleOf(page, page.app->pid(), spawn);
            welcomePercent.push_back(idle.percent);
            welcomeWakeups.push_back(idle.wakeupsPerSecond);
            std::printf("round %d welcome page, waiting: %.3f %% of a core, %.1f wake-ups/s (%s)\n", round,
                        idle.percent, idle.wakeupsPerSecond, idle.wakers.c_str());
            page.app->stop(SIGTERM);
            page.stop();
        }
        oursMb.push_back(lastOurs.rssKb / 1024);
        floorMb.push_back(lastFloor.rssKb / 1024);
        oursLibs.push_back(lastOurs.libraries);
        floorLibs.push_back(lastFloor.libraries);
        oursThreads.push_back(static_cast<double>(lastOurs.threads.size()));
        floorThreads.push_back(static_cast<double>(lastFloor.threads.size()));
        printFamilies(round, lastOurs);
        std::fprintf(stderr, "round %d: first window %.0f ms (empty Qt window %.0f ms), RSS %.1f MB (%.1f MB)\n", round,
                     oursMs.back(), floorMs.back(), oursMb.back(), floorMb.back());
    }
    loads.push_back(loadAverage());
    std::vector<double> ratios;
    for (size_t i = 0; i < oursMs.size(); ++i) ratios.push_back(oursMs[i] / floorMs[i]);
    std::printf("rounds=%zu\n", oursMs.size());
    std::printf("load_average_1min=%s\n", range(loads, "%.2f (%.2f-%.2f)").c_str());
    std::printf("first_window_ms=%s\n", range(oursMs, "%.0f (%.0f-%.0f)").c_str());
    std::printf("empty_qt_window_ms=%s\n", range(floorMs, "%.0f (%.0f-%.0f)").c_str());
    std::printf("first_window_ratio=%s goal<=2.0\n", range(ratios, "%.2f (%.2f-%.2f)").c_str());
    std::printf("rss_5s_mb=%s goal<=50\n", range(oursMb, "%.1f (%.1f-%.1f)").c_str());
    std::printf("empty_qt_window_rss_5s_mb=%s\n", range(floorMb, "%.1f (%.1f-%.1f)").c_str());
    std::printf("shared_libraries=%.0f (empty Qt window %.0f)\n", median(oursLibs), median(floorLibs));
    std::printf("threads=%.0f (empty Qt window %.0f)\n", median(oursThreads), median(floorThreads));
    std::printf("idle_seconds=%d (from %lld s after the spawn)\n", g_idleSeconds,
                static_cast<long long>(kIdleFrom.count()));
    std::printf("signed_in_idle_cpu_percent=%s\n", range(idlePercent, "%.3f (%.3f-%.3f)").c_str());
    std::printf("signed_in_idle_wakeups_per_s=%s\n", range(idleWakeups, "%.1f (%.1f-%.1f)").c_str());
    std::printf("welcome_waiting_cpu_percent=%s\n", range(welcomePercent, "%.3f (%.3f-%.3f)").c_str());
    std::printf("welcome_waiting_wakeups_per_s=%s\n", range(welcomeWakeups, "%.1f (%.1f-%.1f)").c_str());
    printBreakdown("tallik", lastOurs);
    printBreakdown("empty Qt window", lastFloor);
}

} // namespace

int main(int argc, char** argv)
{
    g_rounds = BenchSupport::takeRounds(argc, argv, g_rounds);
    int out = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--idle-seconds=", 15) == 0)
            g_idleSeconds = std::max(1, std::atoi(argv[i] + 15));
        else if (std::strncmp(argv[i], "--app=", 6) == 0)
            g_program = std::filesystem::relative(std::filesystem::absolute(argv[i] + 6) / "tallik", TK_APP_LAYOUT);
        else
            argv[out++] = argv[i];
    }
    argc = out;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
