// Archive::compress of a 100 MiB log file against Info-ZIP's `zip -q -6` packing the same file in
// the same run (bytes of input per second, wall time; the packed size as a counter).
#include "Log/Logger.h"
#include "TKE/Archive.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr size_t kLogBytes = size_t(100) << 20;

std::filesystem::path g_dir;

std::filesystem::path logFile()
{
    return g_dir / "tallik-app.log";
}

// Lines shaped like the program's log: time, thread, level, source, a text with changing numbers.
void writeLog()
{
    std::ofstream out(logFile(), std::ios::binary);
    size_t written = 0;
    char line[256];
    for (uint64_t i = 0; written < kLogBytes; ++i) {
        int n = std::snprintf(line, sizeof(line),
                              "[2024-01-15 12:%02llu:%02llu.%03llu] [  ENGINE] [INF] [Request.cpp:%3llu] "
                              "request %llu to /api/v4/sessions done in %llu ms, %llu bytes\n",
                              (unsigned long long)(i / 60000 % 60), (unsigned long long)(i / 1000 % 60),
                              (unsigned long long)(i % 1000), (unsigned long long)(i * 7 % 500), (unsigned long long)i,
                              (unsigned long long)(i * 13 % 997), (unsigned long long)(i * 31 % 65536));
        size_t take = std::min(static_cast<size_t>(n), kLogBytes - written);
        out.write(line, static_cast<std::streamsize>(take));
        written += take;
    }
}

void BM_ArchiveCompress(benchmark::State& state)
{
    std::filesystem::path zip = g_dir / "ours.zip";
    for (auto _ : state) {
        if (!TKE::Archive::compress(logFile(), zip, false)) state.SkipWithError("compress failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kLogBytes));
    state.counters["zip_bytes"] = static_cast<double>(std::filesystem::file_size(zip));
}

void BM_InfoZip6(benchmark::State& state)
{
    std::filesystem::path zip = g_dir / "infozip.zip";
    std::string command = "cd '" + g_dir.string() + "' && rm -f infozip.zip && zip -q -6 infozip.zip tallik-app.log";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) state.SkipWithError("zip failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kLogBytes));
    state.counters["zip_bytes"] = static_cast<double>(std::filesystem::file_size(zip));
}

BENCHMARK(BM_ArchiveCompress)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_InfoZip6)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    // The archive's log lines stay out of the figures.
    Log::Logger::instance();
    std::string pattern = (std::filesystem::temp_directory_path() / "tk-bench-zip-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return 1;
    g_dir = pattern;
    writeLog();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(g_dir);
    return 0;
}
