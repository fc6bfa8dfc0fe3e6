// The audio path of a call, on simulated time with the fake device module:
// - CallAudioPath: both ends of a G.722 call, each capturing a speech-like signal (high-pass, echo
//   control, noise suppression), encoding and packetising, and receiving (jitter buffer, decoding,
//   mixing, playout); one iteration is one second of audio. "core_%" is one end's share of one core.
// - Mix100ReceiveStreams: one end receiving 100 streams at once, decoded and mixed, one second of
//   audio per iteration.
// - Latency: a tone burst from the sender's microphone to the receiver's speaker at 0 % loss;
//   "latency_ms" is the time from the burst's first sample to the first played sample of it.
#include "SimulatedCall.h"
#include "TwoEndCall.h"
#include "WavFile.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <random>
#include <unistd.h>

using namespace MediaBench;

namespace {

constexpr uint32_t kSsrcA = TwoEndCall::kSsrcA;
constexpr uint32_t kSsrcB = TwoEndCall::kSsrcB;

double threadCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

void CallAudioPath(benchmark::State& state)
{
    TwoEndCall call;
    call.second(); // playout under way
    const double cpuBefore = threadCpuSeconds();
    for (auto _ : state) call.second();
    const double cpu = threadCpuSeconds() - cpuBefore;
    // Two ends ran; a client runs one.
    state.counters["core_%"] = 100.0 * cpu / 2.0 / double(state.iterations());
}
BENCHMARK(CallAudioPath)->Unit(benchmark::kMillisecond);

void Mix100ReceiveStreams(benchmark::State& state)
{
    constexpr int kStreams = 100;
    SimClock clock;
    RecordingTransport wire(clock), rtcp(clock);
    // One second of G.722 packets, encoded once and sent again under each stream's SSRC.
    End source(clock, {.toneHz = 800}, false);
    source.sendG722(kSsrcA, &wire);
    source.adm->runCapture(100);
    const auto packets = wire.rtp;
    wire.rtp.clear();

    End receiver(clock, {.toneAmplitude = 0}, true);
    for (int s = 0; s < kStreams; ++s) receiver.receiveG722(uint32_t(0x1000 + s), kSsrcB, &rtcp);
    uint32_t sent = 0;
    std::vector<uint8_t> bytes;
    auto second = [&] {
        for (int block = 0; block < 100; ++block) {
            if (block % 2 == 0) {
                const auto& p = packets[size_t(block / 2) % packets.size()];
                for (int s = 0; s < kStreams; ++s) {
                    bytes = p.bytes;
                    const uint16_t seq = uint16_t(sent);
                    const uint32_t ts = sent * 160u;
                    const uint32_t ssrc = uint32_t(0x1000 + s);
                    bytes[1] = uint8_t((bytes[1] & 0x7f) | (sent == 0 ? 0x80 : 0));
                    bytes[2] = uint8_t(seq >> 8);
                    bytes[3] = uint8_t(seq);
                    for (int i = 0; i < 4; ++i) {
                        bytes[4 + size_t(i)] = uint8_t(ts >> (24 - 8 * i));
                        bytes[8 + size_t(i)] = uint8_t(ssrc >> (24 - 8 * i));
                    }
                    receiver.deliver(bytes);
                }
                ++sent;
            }
            receiver.adm->runPlayout(1);
            benchmark::DoNotOptimize(receiver.adm->takePlayed(480));
            clock.now += 10;
        }
    };
    second();
    const double cpuBefore = threadCpuSeconds();
    for (auto _ : state) second();
    state.counters["core_%"] = 100.0 * (threadCpuSeconds() - cpuBefore) / double(state.iterations());
}
BENCHMARK(Mix100ReceiveStreams)->Unit(benchmark::kMillisecond);

void Latency(benchmark::State& state)
{
    // The microphone: 1 s of silence, then a 1 kHz burst of 200 ms, then silence.
    const auto path =
        (std::filesystem::temp_directory_path() / ("tk-bench-latency-" + std::to_string(::getpid()) + ".wav")).string();
    Pcm burst{48000, std::vector<int16_t>(48000 * 3, 0)};
    for (int i = 0; i < 48000 / 5; ++i)
        burst.samples[size_t(48000 + i)] = int16_t(std::lround(8000.0 * std::sin(2.0 * M_PI * 1000.0 * i / 48000.0)));
    writeWav(path, burst);
    double latencyMs = -1;
    for (auto _ : state) {
        SimClock clock;
        RecordingTransport wire(clock), rtcp(clock);
        End a(clock, {.wavPath = path}, true);
        End b(clock, {.toneAmplitude = 0}, true);
        a.sendG722(kSsrcA, &wire);
        b.receiveG722(kSsrcA, kSsrcB, &rtcp);
        std::vector<int16_t> played;
        for (int block = 0; block < 200; ++block) {
            a.adm->runCapture(1);
            for (const auto& p : wire.rtp) b.deliver(p.bytes);
            wire.rtp.clear();
            b.adm->runPlayout(1);
            const auto out = b.adm->takePlayed(480);
            played.insert(played.end(), out.begin(), out.end());
            clock.now += 10;
        }
        // The burst's first played sample: the first above a quarter of the loudest (processing
        // shapes the burst's level, not its timing).
        int peak = 0;
        for (auto v : played) peak = std::max(peak, std::abs(int(v)));
        size_t first = played.size();
        for (size_t i = 48000; peak > 0 && i < played.size(); ++i) {
            if (std::abs(int(played[i])) * 4 > peak) {
                first = i;
                break;
            }
        }
        latencyMs = first < played.size() ? double(first - 48000) / 48.0 : -1;
    }
    std::filesystem::remove(path);
    state.counters["latency_ms"] = latencyMs;
}
BENCHMARK(Latency)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
