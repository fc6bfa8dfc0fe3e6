#pragma once
// Registers benchmarks in rounds: every contender once per round (A B C A B C ...), so that drift
// of the machine falls on all of them alike. A benchmark is named <case>/<contender>/round:<n>;
// bench/ratios.py pairs ours with each peer round by round and prints the median and the spread.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace BenchSupport {

struct Contender {
    std::string name;
    std::function<void(benchmark::State&)> run;
};

// Takes "--rounds=N" off the command line; N, or fallback when it is absent or not above 0.
inline int takeRounds(int& argc, char** argv, int fallback)
{
    int rounds = fallback;
    int out = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--rounds=", 9) == 0) {
            int n = std::atoi(argv[i] + 9);
            if (n > 0) rounds = n;
            continue;
        }
        argv[out++] = argv[i];
    }
    argc = out;
    argv[argc] = nullptr;
    return rounds;
}

// configure sets the unit, iterations and timing of each registered benchmark.
inline void registerRounds(const std::string& caseName, const std::vector<Contender>& contenders, int rounds,
                           const std::function<void(benchmark::internal::Benchmark*)>& configure)
{
    for (int r = 0; r < rounds; ++r) {
        for (const Contender& c : contenders) {
            std::string name = caseName + "/" + c.name + "/round:" + std::to_string(r);
            configure(benchmark::RegisterBenchmark(name.c_str(), c.run));
        }
    }
}

// Initializes the library, registers through add(rounds) and runs everything.
inline int runRounds(int argc, char** argv, int defaultRounds, const std::function<void(int)>& add)
{
    int rounds = takeRounds(argc, argv, defaultRounds);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    add(rounds);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace BenchSupport
