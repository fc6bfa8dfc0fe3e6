// The logger against spdlog's asynchronous logger, both writing equivalent lines to a file with
// the same buffering and the same writer priority:
// - buffering: each side holds every line of a run in memory (ours: a pending cap above the run's
//   text; spdlog: a queue of as many messages as the run has lines), so neither blocks nor drops;
// - priority: both writer threads run at the lowest priority (Utils::setThreadPriority level 1,
//   which ours sets itself and spdlog's gets from its thread-start hook).
// Call_*: caller time of one enabled call (CPU time on the calling threads, 1 and 4 threads, a
// fixed number of lines per run). ToFile_*: wall time of a run of kLines lines on 1 or 4 threads
// from the first call until every line is in the file (the logger ended and the file closed).
// Disabled: one call below the mask. Ours and spdlog run interleaved in rounds
// (support/Rounds.h): <case>/<contender>/round:<n>.
#include "support/Rounds.h"

#include "Log/AsyncFileHandler.h"
#include "Log/Log.h"
#include "Log/Logger.h"
#include "Utils/functions.h"

#include <benchmark/benchmark.h>
#include <spdlog/async.h>
#include <spdlog/async_logger.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/spdlog.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <pthread.h>

namespace {

// Same fields as our line: time with milliseconds, thread, level, source and line, text.
constexpr const char* kSpdPattern = "[%Y-%m-%d %H:%M:%S.%e] [%8t] [%L%L%L] [%-11!s:%3#] %v";

// Lines of one run, whatever the thread count.
constexpr int kLines = 200000;
// Room for every line of a run on both sides (our lines are about 110 bytes).
constexpr size_t kOurPending = size_t(kLines) * 256;
constexpr size_t kSpdQueue = size_t(kLines);

std::string g_dir;

std::string fileIn(const char* name)
{
    return g_dir + "/" + name;
}

std::unique_ptr<Log::Logger> makeLogger(const std::string& path, uint32_t mask)
{
    auto lg = std::make_unique<Log::Logger>();
    auto* fh = lg->createFileHandler(path.c_str(), kOurPending);
    fh->open(path.c_str(), true);
    fh->setMask(mask);
    lg->addHandler(fh);
    lg->setRepeatSuppression(false);
    return lg;
}

struct SpdLogger {
    std::shared_ptr<spdlog::details::thread_pool> pool;
    std::shared_ptr<spdlog::async_logger> logger;

    SpdLogger(const std::string& path, spdlog::level::level_enum level)
    {
        pool = std::make_shared<spdlog::details::thread_pool>(kSpdQueue, 1,
                                                              [] { Utils::setThreadPriority(pthread_self(), 1); });
        auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, true);
        logger = std::make_shared<spdlog::async_logger>("bench", sink, pool, spdlog::async_overflow_policy::block);
        logger->set_pattern(kSpdPattern);
        logger->set_level(level);
    }
    // Writes everything queued and closes the file.
    ~SpdLogger()
    {
        logger.reset();
        pool.reset();
    }
};

uint64_t countDrops(const std::string& path)
{
    std::ifstream in(path);
    std::string line;
    uint64_t n = 0;
    while (std::getline(in, line))
        if (line.find("lines dropped") != std::string::npos) ++n;
    return n;
}

void oursLine(unsigned i)
{
    LOG_INF("request %u sent to %s, %d bytes", i, "chat.example.net", 1234);
}

void spdLine(spdlog::async_logger& lg, unsigned i)
{
    SPDLOG_LOGGER_INFO(&lg, "request {} sent to {}, {} bytes", i, "chat.example.net", 1234);
}

// ---- Caller time ----

std::unique_ptr<Log::Logger> g_ours;
std::unique_ptr<SpdLogger> g_spd;

void Call_Ours(benchmark::State& state)
{
    std::string path = fileIn("ours-call.log");
    if (state.thread_index() == 0) g_ours = makeLogger(path, 0xFFFFFFFF);
    unsigned i = 0;
    for (auto _ : state) oursLine(i++);
    if (state.thread_index() == 0) {
        g_ours.reset();
        state.counters["drop_notes"] = static_cast<double>(countDrops(path));
        std::filesystem::remove(path);
    }
}

void Call_Spdlog(benchmark::State& state)
{
    std::string path = fileIn("spd-call.log");
    if (state.thread_index() == 0) g_spd = std::make_unique<SpdLogger>(path, spdlog::level::trace);
    unsigned i = 0;
    for (auto _ : state) spdLine(*g_spd->logger, i++);
    if (state.thread_index() == 0) {
        g_spd.reset();
        std::filesystem::remove(path);
    }
}

// ---- Time until every line is in the file ----

// kLines lines spread over the given threads.
template <class Log>
void runThreads(int threads, Log&& log)
{
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
        pool.emplace_back([&log, t, threads] {
            for (int i = t; i < kLines; i += threads) log(unsigned(i));
        });
    for (auto& th : pool) th.join();
}

void ToFile_Ours(benchmark::State& state)
{
    std::string path = fileIn("ours-file.log");
    for (auto _ : state) {
        auto lg = makeLogger(path, 0xFFFFFFFF);
        runThreads(int(state.range(0)), oursLine);
        lg.reset();
    }
    state.SetItemsProcessed(state.iterations() * kLines);
    state.counters["drop_notes"] = static_cast<double>(countDrops(path));
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
    std::filesystem::remove(path);
}

void ToFile_Spdlog(benchmark::State& state)
{
    std::string path = fileIn("spd-file.log");
    for (auto _ : state) {
        SpdLogger spd(path, spdlog::level::trace);
        runThreads(int(state.range(0)), [&](unsigned i) { spdLine(*spd.logger, i); });
    }
    state.SetItemsProcessed(state.iterations() * kLines);
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
    std::filesystem::remove(path);
}

// ---- A call below the mask ----

void Disabled_Ours(benchmark::State& state)
{
    std::string path = fileIn("ours-disabled.log");
    auto lg = makeLogger(path, Log::PNC | Log::FLT | Log::WRN | Log::INF);
    unsigned i = 0;
    for (auto _ : state) {
        LOG_DBG("request %u sent to %s, %d bytes", i++, "chat.example.net", 1234);
        benchmark::ClobberMemory();
    }
    lg.reset();
    std::filesystem::remove(path);
}

void Disabled_Spdlog(benchmark::State& state)
{
    std::string path = fileIn("spd-disabled.log");
    SpdLogger spd(path, spdlog::level::info);
    unsigned i = 0;
    for (auto _ : state) {
        // The runtime level test (the DEBUG call-site macro is compiled out by default).
        spd.logger->log(spdlog::source_loc{__FILE__, __LINE__, SPDLOG_FUNCTION}, spdlog::level::debug,
                        "request {} sent to {}, {} bytes", i++, "chat.example.net", 1234);
        benchmark::ClobberMemory();
    }
}

} // namespace

int main(int argc, char** argv)
{
    char tmpl[] = "/tmp/tk-log-bench-XXXXXX";
    const char* dir = mkdtemp(tmpl);
    if (!dir) {
        std::perror("mkdtemp");
        return 1;
    }
    g_dir = dir;
    const int rc = BenchSupport::runRounds(argc, argv, 5, [](int rounds) {
        const auto add = [rounds](const std::string& caseName, void (*ours)(benchmark::State&),
                                  void (*spd)(benchmark::State&),
                                  const std::function<void(benchmark::internal::Benchmark*)>& configure) {
            BenchSupport::registerRounds(caseName, {{"Ours", ours}, {"Spdlog", spd}}, rounds, configure);
        };
        add("Disabled", Disabled_Ours, Disabled_Spdlog, [](benchmark::internal::Benchmark*) {});
        add("Call1Thread", Call_Ours, Call_Spdlog,
            [](benchmark::internal::Benchmark* b) { b->Iterations(kLines)->Threads(1); });
        add("Call4Threads", Call_Ours, Call_Spdlog,
            [](benchmark::internal::Benchmark* b) { b->Iterations(kLines / 4)->Threads(4); });
        for (int threads : {1, 4})
            add("ToFile" + std::to_string(threads), ToFile_Ours, ToFile_Spdlog, [threads](benchmark::internal::Benchmark* b) {
                b->Arg(threads)->UseRealTime()->Unit(benchmark::kMillisecond);
            });
    });
    std::error_code ec;
    std::filesystem::remove_all(g_dir, ec);
    return rc;
}
