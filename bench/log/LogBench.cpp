// The logger against spdlog's asynchronous logger, both writing equivalent lines to a file:
// the cost of one enabled call on the calling thread (one and four threads), of a disabled call,
// and sustained lines per second until everything is in the file.
#include "Log/AsyncFileHandler.h"
#include "Log/Log.h"
#include "Log/Logger.h"

#include <benchmark/benchmark.h>
#include <spdlog/async.h>
#include <spdlog/async_logger.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/spdlog.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

// Same fields as our line: time with milliseconds, thread, level, source and line, text.
constexpr const char* kSpdPattern = "[%Y-%m-%d %H:%M:%S.%e] [%8t] [%L%L%L] [%-11!s:%3#] %v";
constexpr size_t kSpdQueue = 8192;

std::string g_dir;

std::string fileIn(const char* name)
{
    return g_dir + "/" + name;
}

// The per-call runs log a fixed count with room for all of it, so no line is dropped even when
// the writer falls behind on a loaded machine (drop_notes shows it).
constexpr int kCallIterations = 1000000;
constexpr size_t kBenchMaxPending = size_t(512) << 20;

std::unique_ptr<Log::Logger> makeLogger(const std::string& path, uint32_t mask)
{
    auto lg = std::make_unique<Log::Logger>();
    auto* fh = lg->createFileHandler(path.c_str(), kBenchMaxPending);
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
        pool = std::make_shared<spdlog::details::thread_pool>(kSpdQueue, 1);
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

std::unique_ptr<Log::Logger> g_ours;
std::unique_ptr<SpdLogger> g_spd;

void BM_Ours_Enabled(benchmark::State& state)
{
    std::string path = fileIn("ours-enabled.log");
    if (state.thread_index() == 0) g_ours = makeLogger(path, 0xFFFFFFFF);
    unsigned i = 0;
    for (auto _ : state) {
        LOG_INF("request %u sent to %s, %d bytes", i++, "chat.example.net", 1234);
    }
    if (state.thread_index() == 0) {
        g_ours.reset();
        state.counters["drop_notes"] = static_cast<double>(countDrops(path));
        std::filesystem::remove(path);
    }
}

void BM_Spdlog_Enabled(benchmark::State& state)
{
    std::string path = fileIn("spd-enabled.log");
    if (state.thread_index() == 0) g_spd = std::make_unique<SpdLogger>(path, spdlog::level::trace);
    unsigned i = 0;
    for (auto _ : state) {
        SPDLOG_LOGGER_INFO(g_spd->logger, "request {} sent to {}, {} bytes", i++, "chat.example.net", 1234);
    }
    if (state.thread_index() == 0) {
        g_spd.reset();
        std::filesystem::remove(path);
    }
}

void BM_Ours_Disabled(benchmark::State& state)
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

void BM_Spdlog_Disabled(benchmark::State& state)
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

// One iteration: a fresh logger, N lines, and the time until all of them are in the file.
void BM_Ours_Sustained(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    std::string path = fileIn("ours-sustained.log");
    for (auto _ : state) {
        auto lg = makeLogger(path, 0xFFFFFFFF);
        for (int i = 0; i < n; ++i) LOG_INF("request %u sent to %s, %d bytes", i, "chat.example.net", 1234);
        lg.reset();
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["drop_notes"] = static_cast<double>(countDrops(path));
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
    std::filesystem::remove(path);
}

void BM_Spdlog_Sustained(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    std::string path = fileIn("spd-sustained.log");
    for (auto _ : state) {
        SpdLogger spd(path, spdlog::level::trace);
        for (int i = 0; i < n; ++i)
            SPDLOG_LOGGER_INFO(spd.logger, "request {} sent to {}, {} bytes", i, "chat.example.net", 1234);
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
    std::filesystem::remove(path);
}

BENCHMARK(BM_Ours_Disabled);
BENCHMARK(BM_Spdlog_Disabled);
BENCHMARK(BM_Ours_Enabled)->Iterations(kCallIterations)->Threads(1)->Threads(4);
BENCHMARK(BM_Spdlog_Enabled)->Iterations(kCallIterations)->Threads(1)->Threads(4);
BENCHMARK(BM_Ours_Sustained)->Arg(200000)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Spdlog_Sustained)->Arg(200000)->UseRealTime()->Unit(benchmark::kMillisecond);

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
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(g_dir, ec);
    return 0;
}
