// The voice engine's costs, printed as a table (not a timed test):
//  - latency_ms: A's fake microphone plays silence then a 1 kHz burst; both ends' fake devices run on
//    a manual clock that this program ticks every 10 ms of wall time (one capture and one playout
//    block each), the packets go through the voice channels, their transports and devservice's
//    conference bridge on loopback. Latency is the number of blocks from the burst's first captured
//    block to the first played block that holds it, times 10 ms (goal: 40 ms or less), and by
//    samples (the burst's first sample to the first played one above a quarter of its level).
//    Where it goes: the same burst on simulated time through the media layer's G.722 path, read
//    at the encoder (A's packets decoded), at each packet's send and at B's speaker.
//  - cpu_share: one two-party call (both clients, real-time fake devices, echo control, noise
//    suppression and gain control as the program sets them, SRTP); the CPU time of every
//    thread the clients started (the engine's worker, the device modules' threads that run capture
//    processing, encoding, decoding and playout, the device monitor, any other) over the wall time,
//    as a share of one core (goal: 3 % or less), listed by thread name. The bridge's threads and
//    this program's own are listed apart and not counted. Both ends talk all
//    the time (the worst case); a second figure has B's microphone silent. It is measured in rounds
//    taken in turns with one end's audio path on simulated time (bench/media's TwoEndCall: the
//    media layer's G.722 call with echo control and noise suppression, no sockets, SRTP or
//    sleeps; goal: 1 % or less), medians and ranges printed with the load average around them.
//  - ns_cost: the capture processing of one second of 48 kHz audio with noise suppression on and
//    off.
//  - speech: a sentence synthesised with espeak-ng (16 kHz) is A's fake microphone; the bridge drops
//    0, 5 or 10 % of the audio packets it receives (setMediaLoss); B's fake speaker is resampled to
//    16 kHz and scored against the sentence (bench/media's SpeechScore.h). The peer is the same
//    sentence, encoded by the media layer's G.722 send stream, with the same share of packets lost
//    (same seed, no jitter), through GStreamer's rtpjitterbuffer and G.722 decoder over loopback.
//    PESQ is not available on this machine; the scores are frequency-weighted and plain segmental
//    SNR.
#include "../../media/tests/TestTone.h"
#include "SpeechPeer.h"
#include "SpeechScore.h"
#include "EchoOnPulse.h"
#include "TwoEndCall.h"
#include "DevService/Media/ConferenceBridge.h"
#include "MediaEncryption.h"
#include "Media/Audio/Devices/FakeAudioDeviceModule.h"
#include "Media/Audio/Processing/AudioProcessingBuilder.h"
#include "Media/Codecs/G722Decoder.h"
#include "Media/RTP/RtpPacket.h"
#include "SBCInfo.h"
#include "VoE/Channel.h"
#include "VoE/DeviceManager.h"
#include "VoE/Engine.h"
#include "Log/Logger.h"

#include <dirent.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <sstream>
#include <thread>
#include <vector>

namespace {

using Fake = Media::Audio::Devices::FakeAudioDeviceModule;
using Clock = std::chrono::steady_clock;

std::mutex g_lock;
std::deque<RefObj::Ptr<Fake>> g_modules;

void useModules()
{
    qv::VoE::DeviceManager::setModuleFactory([]() -> qv::VoE::DeviceManager::Module {
        char name[32] = {};
        pthread_getname_np(pthread_self(), name, sizeof name);
        std::lock_guard<std::mutex> g(g_lock);
        if (std::string(name) != "WINADEVS" && !g_modules.empty()) {
            auto m = g_modules.front();
            g_modules.pop_front();
            return m;
        }
        Fake::Options o;
        o.clock = Fake::Clock::Manual;
        return makeRef<Fake>(o);
    });
}

std::string key(char c)
{
    return std::string(30, c);
}

struct Party {
    RefObj::Ptr<Fake> adm;
    std::shared_ptr<qv::VoE::Channel> channel;
};

Party join(qv::VoE::Engine& engine, DevService::Media::ConferenceBridge& bridge, uint32_t sid, Fake::Options o,
           int32_t codec)
{
    Party p;
    p.adm = makeRef<Fake>(o);
    {
        std::lock_guard<std::mutex> g(g_lock);
        g_modules.push_back(p.adm);
    }
    const char own = char('a' + sid % 20), theirs = char('A' + sid % 20);
    const uint16_t port =
        bridge.addParticipant("bench", sid, sid * 3, {qv::CS_AES_CM_128_HMAC_SHA1_80, key(own), key(theirs)}, 9);
    auto sbc = std::make_shared<qv::SBCInfo>();
    {
        Utils::MutexLock sbcLock(sbc->lock);
        sbc->sid = sid;
        sbc->mediaKey = sid * 3;
    }
    p.channel = engine.createChannel();
    p.channel->setSession(nullptr, sbc);
    p.channel->setMediaEncryption(
        std::make_shared<qv::MediaEncryption>(qv::CryptoList{{2, qv::CS_AES_CM_128_HMAC_SHA1_80, key(own)}},
                                              qv::CryptoList{{2, qv::CS_AES_CM_128_HMAC_SHA1_80, key(theirs)}}));
    qv::VoE::Channel::Settings s;
    s.endpoint = {boost::asio::ip::make_address("127.0.0.1"), port};
    s.sessionId = sid;
    s.codec = codec;
    p.channel->setup(s);
    return p;
}

int32_t g722Index(qv::VoE::Engine& engine)
{
    auto codecs = engine.getCodecs();
    for (size_t i = 0; i < codecs.size(); ++i)
        if (codecs[i].payloadType == 9) return int32_t(i);
    return -1;
}

std::string writeBurstWav(const std::string& path)
{
    // 1 s of silence, then 200 ms of 1 kHz, then 1.8 s of silence (48 kHz mono).
    std::vector<int16_t> pcm(48000 * 3, 0);
    const auto burst = MediaTest::tone(1000, 48000, 48000 / 5);
    std::copy(burst.begin(), burst.end(), pcm.begin() + 48000);
    auto put = [](std::ofstream& f, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) f.put(char((v >> (8 * i)) & 0xFF));
    };
    std::ofstream f(path, std::ios::binary);
    f.write("RIFF", 4);
    put(f, uint32_t(36 + pcm.size() * 2), 4);
    f.write("WAVEfmt ", 8);
    put(f, 16, 4);
    put(f, 1, 2);
    put(f, 1, 2);
    put(f, 48000, 4);
    put(f, 96000, 4);
    put(f, 2, 2);
    put(f, 16, 2);
    f.write("data", 4);
    put(f, uint32_t(pcm.size() * 2), 4);
    f.write(reinterpret_cast<const char*>(pcm.data()), std::streamsize(pcm.size() * 2));
    return path;
}

// The voice-quality setting the program asks for by default: its noise reduction on (level 4, the
// library's high level without the outside kit) and its automatic level; the engine's own default
// leaves noise suppression off.
void processAsTheProgram(qv::VoE::Engine& engine)
{
    qv::VoE::VQEConfig program;
    program.ns_enabled = true;
    program.ns_level = 4;
    engine.setVQEConfig(program);
}

// A and B in one bridge room on manually ticked fake devices: A's microphone plays wav, B's is
// quiet. With processing as the program asks for it; without, the voice-quality setting turns gain
// control, echo control, noise suppression and the high-pass filter off.
struct TwoParties {
    TwoParties(DevService::Media::ConferenceBridge& bridge, const std::string& wav, uint32_t sidA,
               bool processing = true)
    {
        qv::VoE::Engine::createInstance();
        auto engine = qv::VoE::Engine::sharedInstance();
        if (processing) {
            processAsTheProgram(*engine);
        } else {
            qv::VoE::VQEConfig off(qv::VoE::VQEConfig::NoEnv{});
            off.agc_enabled = off.ec_enabled = off.ns_enabled = off.high_pass_filter = false;
            engine->setVQEConfig(off);
        }
        Fake::Options mic;
        mic.clock = Fake::Clock::Manual;
        mic.wavPath = wav;
        Fake::Options quiet;
        quiet.clock = Fake::Clock::Manual;
        quiet.toneAmplitude = 0;
        const int32_t codec = g722Index(*engine);
        a = join(*engine, bridge, sidA, mic, codec);
        b = join(*engine, bridge, sidA + 1, quiet, codec);
        // Both bridge channels up before the microphone's file starts from its beginning.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        next = Clock::now();
    }
    ~TwoParties()
    {
        a.channel->stop();
        b.channel->stop();
        a.channel.reset();
        b.channel.reset();
        qv::VoE::Engine::destroyInstance();
    }
    // One 10 ms block of capture and playout on both ends, 10 ms of wall time after the last.
    void tick()
    {
        next += std::chrono::milliseconds(10);
        std::this_thread::sleep_until(next);
        a.adm->runCapture(1);
        b.adm->runCapture(1);
        a.adm->runPlayout(1);
        b.adm->runPlayout(1);
    }

    Party a, b;
    Clock::time_point next;
};

// The first sample of a burst in what was played: the first above a quarter of the loudest
// (processing shapes the burst's level, not its timing); -1 when none.
long burstStart(const std::vector<int16_t>& samples, size_t from)
{
    int peak = 0;
    for (size_t i = from; i < samples.size(); ++i) peak = std::max(peak, std::abs(int(samples[i])));
    for (size_t i = from; peak > 0 && i < samples.size(); ++i)
        if (std::abs(int(samples[i])) * 4 > peak) return long(i);
    return -1;
}

struct Latency {
    double blocksMs = -1;  // capture block to the first played block above 1000, in 10 ms blocks
    double samplesMs = -1; // the burst's first sample at the microphone to its first sample played
};

Latency latencyMs()
{
    const std::string wav = writeBurstWav("/tmp/tk-bench-voice-" + std::to_string(::getpid()) + ".wav");
    DevService::Media::ConferenceBridge bridge;
    Latency result;
    {
        TwoParties call(bridge, wav, 0x51);
        // B's speaker from the step A's file starts: step k plays samples 480 k on.
        std::vector<int16_t> played;
        for (int block = 0; block < 300; ++block) {
            call.tick();
            const auto out = call.b.adm->takePlayed(call.b.adm->playedAvailable());
            int peak = 0;
            for (int16_t s : out) peak = std::max(peak, std::abs(int(s)));
            if (peak > 1000 && result.blocksMs < 0) result.blocksMs = double(block - 100) * 10.0; // capture block 100
            played.insert(played.end(), out.begin(), out.end());
            if (result.blocksMs >= 0 && block >= 100 + int(result.blocksMs / 10) + 10) break; // into the burst
        }
        const long first = burstStart(played, 48000);
        if (first >= 0) result.samplesMs = double(first - 48000) / 48.0;
    }
    std::remove(wav.c_str());
    return result;
}

// Where the latency goes, on simulated time: the media layer's G.722 path that the voice engine's
// channels use (capture processing, send stream, receive stream, mixer; no sockets, SRTP or
// bridge), A's burst to B's speaker at 0 % loss, a capture and a playout block each 10 ms. What
// passes is read at each point: A's packets decoded in order (where the burst reached the encoder,
// which packet carried it and when it went out) and B's speaker.
struct LatencyParts {
    double captureMs = -1;  // microphone to the encoder's input (resampling, processing, G.722's filters)
    double inPacketMs = -1; // the burst after its packet's first sample: it waits 20 ms less for the packet
    double jitterMs = -1;   // the packet's arrival to its first sample played
    double packetMs = -1;   // the packets' time: each sample waits for its packet's rest, then plays after its start
    double totalMs = -1;
};

LatencyParts latencyParts(bool processing)
{
    using namespace MediaBench;
    const std::string wav = writeBurstWav("/tmp/tk-bench-voice-parts-" + std::to_string(::getpid()) + ".wav");
    LatencyParts parts;
    {
        SimClock clock;
        RecordingTransport wire(clock), rtcp(clock);
        Fake::Options mic, quiet;
        mic.wavPath = wav;
        quiet.toneAmplitude = 0;
        End a(clock, mic, processing);
        End b(clock, quiet, processing);
        a.sendG722(TwoEndCall::kSsrcA, &wire);
        b.receiveG722(TwoEndCall::kSsrcA, TwoEndCall::kSsrcB, &rtcp);
        Media::Codecs::G722Decoder decoder;
        std::vector<int16_t> sent, played; // A's packets decoded (16 kHz), B's speaker (48 kHz)
        std::vector<int> sentAt;          // the step each packet went out
        std::vector<uint32_t> timestamps;
        std::vector<size_t> starts;       // where each packet's samples start in sent
        for (int block = 0; block < 200; ++block) {
            a.adm->runCapture(1);
            for (const auto& p : wire.rtp) {
                Media::RTP::RtpPacket rtp;
                if (Media::RTP::RtpPacket::parse(p.bytes.data(), p.bytes.size(), rtp) != Media::RTP::ParseError::None)
                    continue;
                starts.push_back(sent.size());
                decoder.Decode(rtp.payload.data(), rtp.payload.size(), sent);
                sentAt.push_back(block);
                timestamps.push_back(rtp.timestamp);
                b.deliver(p.bytes);
            }
            wire.rtp.clear();
            b.adm->runPlayout(1);
            const auto out = b.adm->takePlayed(480);
            played.insert(played.end(), out.begin(), out.end());
            clock.now += 10;
        }
        // Step k hands over the microphone's 10 ms from 10 k ms on and plays 10 ms from 10 k ms on, at
        // 10 k ms on the streams' clock. The first packet holds the first two blocks.
        const long inSent = burstStart(sent, 0), inPlayed = burstStart(played, 48000);
        const size_t packet =
            inSent >= 0 ? size_t(std::upper_bound(starts.begin(), starts.end(), size_t(inSent)) - starts.begin()) - 1 : 0;
        if (inSent >= 0 && inPlayed >= 0 && timestamps.size() > 1) {
            parts.packetMs = double(timestamps[1] - timestamps[0]) / 8.0; // G.722's 8 kHz RTP clock
            const double micMs = 1000, firstMs = double(sentAt.front() - 1) * 10.0;
            const double encoderMs = firstMs + double(inSent) / 16.0, playedMs = double(inPlayed) / 48.0;
            parts.captureMs = encoderMs - micMs;
            parts.inPacketMs = double(size_t(inSent) - starts[packet]) / 16.0;
            parts.jitterMs = playedMs - parts.inPacketMs - double(sentAt[packet]) * 10.0;
            parts.totalMs = playedMs - micMs;
        }
    }
    std::remove(wav.c_str());
    return parts;
}

void printLatency(const Latency& realTime)
{
    const LatencyParts on = latencyParts(true), off = latencyParts(false);
    std::printf("%-34s %9.0f ms %7s ms  %s\n", "mouth-to-ear latency, 0 % loss", realTime.blocksMs, "<= 40",
                realTime.blocksMs >= 0 && realTime.blocksMs <= 40 ? "met" : "not met");
    std::printf("%-34s %9.1f ms\n", "  the same by samples", realTime.samplesMs);
    std::printf("  where it goes, by samples on simulated time (the G.722 path without sockets): %.1f ms\n",
                on.totalMs);
    std::printf("    %-66s %5.1f ms\n", "microphone to encoder: resampling, processing, G.722's filters", on.captureMs);
    std::printf("    %-66s %5.1f ms\n", "  of it echo control and noise suppression (the same path without)",
                on.captureMs - off.captureMs);
    std::printf("    %-66s %5.1f ms\n", "the packet: its rest waited for, then played after its start",
                on.packetMs);
    std::printf("    %-66s %5.1f ms\n", "  (the burst starts this far into its packet)", on.inPacketMs);
    std::printf("    %-66s %5.1f ms\n", "jitter buffer (its target on a clean line), decoding, playout resampling", on.jitterMs);
    std::printf("    %-66s %5.1f ms\n", "a step hands a block over at its start (a device, once recorded)",
                on.totalMs - on.captureMs - on.packetMs - on.jitterMs);
    std::printf("    %-66s %5.1f ms\n", "the voice engine over this: sockets, SRTP, bridge, its settings",
                realTime.samplesMs - on.totalMs);
}

// The run time of each of this process's threads, by thread id: the scheduler's nanoseconds
// (schedstat), or clock ticks (stat) where that is missing.
struct ThreadTime {
    std::string name;
    double seconds = 0;
};
using ThreadTimes = std::map<std::string, ThreadTime>;

ThreadTimes threadTimes()
{
    ThreadTimes times;
    const long ticks = sysconf(_SC_CLK_TCK);
    if (DIR* d = opendir("/proc/self/task")) {
        while (dirent* e = readdir(d)) {
            if (e->d_name[0] == '.') continue;
            const std::string base = std::string("/proc/self/task/") + e->d_name;
            ThreadTime& t = times[e->d_name];
            std::getline(std::ifstream(base + "/comm"), t.name);
            unsigned long long runNs = 0;
            if (std::ifstream(base + "/schedstat") >> runNs) {
                t.seconds = double(runNs) / 1e9;
                continue;
            }
            std::string stat;
            std::getline(std::ifstream(base + "/stat"), stat);
            const auto close = stat.rfind(')');
            if (close == std::string::npos) continue;
            std::istringstream rest(stat.substr(close + 2));
            std::string field;
            unsigned long utime = 0, stime = 0;
            for (int i = 3; i <= 15 && rest >> field; ++i) {
                if (i == 14) utime = std::stoul(field);
                if (i == 15) stime = std::stoul(field);
            }
            t.seconds = double(utime + stime) / double(ticks);
        }
        closedir(d);
    }
    return times;
}

// The share of a core of each thread over one measurement, summed by thread name ("bridge" for
// the conference bridge's threads, "bench" for the threads this program had before the call).
struct Named {
    double share = 0;
    int threads = 0;
};
struct CallCpu {
    double share = 0;                    // the clients' threads: engine, devices, and any other they started
    std::map<std::string, Named> counted; // by name
    std::map<std::string, Named> left;    // not counted: the bridge and this program's own threads
};

// Both ends talking (tones), or only A while B's microphone is silent.
CallCpu cpuShare(bool bothTalk, int seconds = 5)
{
    const ThreadTimes own = threadTimes();
    DevService::Media::ConferenceBridge bridge;
    const ThreadTimes withBridge = threadTimes();
    qv::VoE::Engine::createInstance();
    auto engine = qv::VoE::Engine::sharedInstance();
    processAsTheProgram(*engine);
    Fake::Options a1, b1;
    a1.toneHz = 1000;
    b1.toneHz = 1500;
    if (!bothTalk) b1.toneAmplitude = 0;
    const int32_t codec = g722Index(*engine);
    Party a = join(*engine, bridge, 0x61, a1, codec);
    Party b = join(*engine, bridge, 0x62, b1, codec);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const ThreadTimes cpu0 = threadTimes();
    const auto t0 = Clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const ThreadTimes cpu1 = threadTimes();
    const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    a.channel->stop();
    b.channel->stop();
    a.channel.reset();
    b.channel.reset();
    qv::VoE::Engine::destroyInstance();
    CallCpu result;
    for (const auto& [tid, t] : cpu1) {
        const auto before = cpu0.find(tid);
        const double share = (t.seconds - (before == cpu0.end() ? 0.0 : before->second.seconds)) / wall;
        Named& named = own.count(tid)          ? result.left["bench"]
                       : withBridge.count(tid) ? result.left["bridge"]
                                               : result.counted[t.name];
        named.share += share;
        ++named.threads;
        if (!own.count(tid) && !withBridge.count(tid)) result.share += share;
    }
    return result;
}

// One end's share of a core for its audio path on simulated time: three seconds of both ends of
// the media layer's call on this thread, after one second that starts the playout.
double simulatedEndShare()
{
    auto threadCpu = [] {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
    };
    MediaBench::TwoEndCall call;
    call.second();
    const double cpu0 = threadCpu();
    for (int s = 0; s < 3; ++s) call.second();
    return (threadCpu() - cpu0) / 2.0 / 3.0;
}

double loadAverage()
{
    double load = -1;
    std::ifstream("/proc/loadavg") >> load;
    return load;
}

struct Spread {
    double median, low, high;
};

Spread spread(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return {n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2, v.front(), v.back()};
}

// The threads' shares of a call's rounds, medians by thread name: counted or not.
void printThreads(const std::vector<CallCpu>& rounds)
{
    auto list = [&](const char* title, std::map<std::string, Named> CallCpu::*part) {
        std::map<std::string, std::vector<double>> shares;
        std::map<std::string, int> threads;
        for (const CallCpu& r : rounds)
            for (const auto& [name, n] : r.*part) {
                shares[name].push_back(n.share * 100.0);
                threads[name] = std::max(threads[name], n.threads);
            }
        std::printf("  %s:", title);
        for (auto& [name, v] : shares) {
            v.resize(rounds.size(), 0.0); // a round without the thread
            std::printf("  '%s' x%d %.2f %%", name.c_str(), threads[name], spread(v).median);
        }
        std::printf("\n");
    };
    list("counted (medians)", &CallCpu::counted);
    list("not counted", &CallCpu::left);
}

// The two cost goals in one run: rounds of the real-time two-party call and of one end's audio
// path on simulated time, taken in turns.
void printCostGoals(int rounds)
{
    std::vector<double> call, end;
    std::vector<CallCpu> calls;
    const double load0 = loadAverage();
    for (int r = 0; r < rounds; ++r) {
        end.push_back(simulatedEndShare() * 100.0);
        calls.push_back(cpuShare(true, 3));
        call.push_back(calls.back().share * 100.0);
    }
    const double load1 = loadAverage();
    const Spread c = spread(call), e = spread(end);
    std::printf("%-34s %10s %15s %8s\n", "cost, median of rounds in turns", "median", "range", "goal");
    std::printf("%-34s %8.2f %% %6.2f-%.2f %% %6s %%  %s\n", "two-party call, both ends, real", c.median, c.low,
                c.high, "<= 3", c.median <= 3.0 ? "met" : "not met");
    printThreads(calls);
    std::printf("%-34s %8.2f %% %6.2f-%.2f %% %6s %%  %s\n", "one end's audio path, simulated", e.median, e.low,
                e.high, "<= 1", e.median <= 1.0 ? "met" : "not met");
    std::printf("%-34s %d rounds, load average %.1f before, %.1f after\n", "", rounds, load0, load1);
}

// The sentence from A's fake microphone to B's fake speaker through the bridge dropping loss of the
// audio packets, scored against the sentence (B's playout at 16 kHz).
MediaBench::SpeechScore speechThroughBridge(const MediaBench::Sentence& sentence, double loss, bool processing)
{
    DevService::Media::ConferenceBridge bridge;
    bridge.setMediaLoss(loss, 7);
    TwoParties call(bridge, sentence.path("speech.wav"), 0x71, processing);
    Media::Audio::Resampler resampler;
    std::vector<int16_t> out;
    while (out.size() < sentence.speech().samples.size() + 16000) {
        call.tick();
        if (!MediaBench::appendAt(16000, resampler, call.b.adm->takePlayed(480), out)) break;
    }
    return MediaBench::scoreSpeech(sentence.speech().samples, out, 16000, 1000);
}

// The speech table: ours through the bridge next to the GStreamer peer at 0, 5 and 10 % loss.
void printSpeechTable()
{
    using namespace MediaBench;
    const Sentence sentence("tk-bench-voice-speech-");
    if (!sentence.ready()) {
        std::printf("speech quality: skipped (espeak-ng and sox are needed)\n");
        return;
    }
    // The peer's packets: the sentence through the media layer's G.722 send stream.
    const auto sent = sentence.sendG722(0x1234abcd);
    std::printf("\nSpeech through the bridge, G.722 (%.1f s sentence); fwSNRseg / segSNR in dB, higher is better\n",
                double(sentence.speech().samples.size()) / 16000.0);
    std::printf("%-6s | %-23s | %-23s | %-23s | %s\n", "loss", "ours, processing on", "ours, processing off",
                "GStreamer", "ours (off) - peer");
    std::printf("%-6s | %-23s | %-23s | %-23s | %s\n", "", "fwSNR  segSNR  delay", "fwSNR  segSNR  delay",
                "fwSNR  segSNR", "fwSNRseg");
    for (const double loss : {0.0, 0.05, 0.10}) {
        const auto on = speechThroughBridge(sentence, loss, true);
        const auto off = speechThroughBridge(sentence, loss, false);
        SpeechScore peer;
        const bool peerRan = scorePeer(sentence, schedule(sent, loss, 7, 0), peer);
        std::printf("%4.0f %% | %6.2f %6.2f %6.0f ms | %6.2f %6.2f %6.0f ms | %6.2f %6.2f %s | %+6.2f\n", loss * 100,
                    on.fwSegSnrDb, on.segSnrDb, on.alignedDelayMs, off.fwSegSnrDb, off.segSnrDb, off.alignedDelayMs, peer.fwSegSnrDb,
                    peer.segSnrDb, peerRan ? "         " : "(no peer)", off.fwSegSnrDb - peer.fwSegSnrDb);
    }
}

double processingMicrosPerSecond(bool ns)
{
    auto apm = Media::Audio::Processing::AudioProcessingBuilder().create();
    apm->noiseSuppression()->setLevel(Media::Audio::Processing::NoiseSuppression::kHigh);
    apm->noiseSuppression()->enable(ns);
    std::vector<Media::Audio::Frame> blocks;
    for (int b = 0; b < 100; ++b) blocks.push_back(MediaTest::toneFrame(440, 48000, size_t(b) * 480, 3000));
    double best = 1e30;
    for (int round = 0; round < 5; ++round) {
        auto copy = blocks;
        const auto t0 = Clock::now();
        for (auto& f : copy) apm->processStream(f);
        best = std::min(best, std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    return best;
}

// Rounds taken in turns without and with the device's delays; each 30 s. busy threads spin
// meanwhile, for a machine as loaded as the suite's.
void printEchoOnPulse(int rounds, int busy)
{
    double load[3] = {};
    std::atomic<bool> spinning{true};
    std::vector<std::thread> spinners;
    for (int i = 0; i < busy; ++i)
        spinners.emplace_back([&] {
            volatile uint64_t n = 0;
            while (spinning.load(std::memory_order_relaxed)) n = n + 1;
        });
    std::printf("%-28s %6s %8s %10s %10s  (%d busy threads)\n", "echo on PulseAudio, 30 s", "round", "resets",
                "ERLE dB", "delay ms", busy);
    for (bool nearTone : {false, true}) {
        if (nearTone) std::printf("a 1 kHz tone at the microphone, the far end 1 s on, 1 s off (ERLE not meaningful)\n");
        for (int r = 0; r < rounds; ++r) {
            for (bool withDelays : {false, true}) {
                const VoiceBench::EchoRun run = VoiceBench::echoOnPulse(withDelays, 30, nearTone);
                std::printf("%-28s %6d %8zu %10.1f %10.0f%s\n", withDelays ? "  the device's delays" : "  delay 0", r,
                            run.resets, run.erleDb, run.delayMs, run.ok ? "" : " (did not run)");
                std::fflush(stdout);
            }
        }
    }
    if (::getloadavg(load, 3) == 3) std::printf("load %.1f %.1f %.1f\n", load[0], load[1], load[2]);
    spinning = false;
    for (auto& t : spinners) t.join();
}

} // namespace

int main(int argc, char** argv)
{
    Log::Logger::instance(); // threads get their names (the CPU share counts the engine's)
    useModules();
    // "cost": the two cost goals only; "cpu": the CPU share only (for profiling runs); "echo [rounds]
    // [busy threads]": the echo removed on a private PulseAudio server.
    if (argc > 1 && std::string(argv[1]) == "cost") {
        printCostGoals(7);
        return 0;
    }
    if (argc > 1 && std::string(argv[1]) == "latency") {
        printLatency(latencyMs());
        return 0;
    }
    if (argc > 1 && std::string(argv[1]) == "echo") {
        printEchoOnPulse(argc > 2 ? std::atoi(argv[2]) : 5, argc > 3 ? std::atoi(argv[3]) : 0);
        return 0;
    }
    if (argc > 1 && std::string(argv[1]) == "cpu") {
        const CallCpu both = cpuShare(true), one = cpuShare(false);
        std::printf("%-34s %10.2f %% %8s %%\n", "CPU of one two-party call", both.share * 100.0, "<= 3");
        printThreads({both});
        std::printf("%-34s %10.2f %%\n", "  the same, B silent", one.share * 100.0);
        printThreads({one});
        return 0;
    }
    const Latency latency = latencyMs();
    const double cpuOneTalks = cpuShare(false).share;
    const double nsOn = processingMicrosPerSecond(true), nsOff = processingMicrosPerSecond(false);
    printCostGoals(5);
    std::printf("\n%-34s %12s %10s\n", "voice engine", "measured", "goal");
    printLatency(latency);
    std::printf("%-34s %10.2f %%\n", "CPU of the call, B silent", cpuOneTalks * 100.0);
    std::printf("%-34s %9.0f us %10s\n", "capture processing, NS on / 1 s", nsOn, "");
    std::printf("%-34s %9.0f us %10s\n", "capture processing, NS off / 1 s", nsOff, "");
    std::printf("%-34s %9.0f us %10s\n", "noise suppression cost / 1 s", nsOn - nsOff, "");
    printSpeechTable();
    return 0;
}
