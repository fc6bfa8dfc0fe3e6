// Speech quality of G.722 under loss and jitter, ours next to GStreamer. A sentence synthesised
// with espeak-ng (16 kHz) is captured by the fake microphone and sent as G.722 by our send stream;
// each packet is then dropped with 0, 5 or 10 % probability and delayed by 0-40 ms (so packets
// also arrive out of order). The same packets on the same schedule go to
//  - ours: the receive stream on simulated time (jitter buffer, decoder, mixer, fake speaker);
//  - the peer: gst-launch-1.0 `udpsrc ! rtpjitterbuffer ! rtpg722depay ! avdec_g722 ! audiorate`,
//    fed in real time over loopback UDP.
// Both outputs are scored against the sentence (SpeechScore.h). Prints a table; exits 0 with a
// note when espeak-ng, sox or gst-launch-1.0 are missing.
#include "SimulatedCall.h"
#include "SpeechScore.h"
#include "WavFile.h"

#include "Media/Audio/Resampler.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

using namespace MediaBench;

namespace {

constexpr uint32_t kSsrc = 0x1234abcd;
constexpr int kPeerLatencyMs = 200; // rtpjitterbuffer's default

pid_t spawn(const std::vector<std::string>& args, const std::string& output)
{
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Waits up to limitMs for the process to end; stops it by its id when it does not.
int finish(pid_t pid, int limitMs)
{
    int status = 0;
    for (int waited = 0; waited < limitMs; waited += 10) {
        if (::waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return -1;
}

bool run(const std::vector<std::string>& args, const std::string& log)
{
    const pid_t pid = spawn(args, log);
    return pid > 0 && finish(pid, 60000) == 0;
}

struct Arrival {
    int64_t atMs; // after the first packet was sent
    const std::vector<uint8_t>* bytes;
};

std::vector<Arrival> schedule(const std::vector<RecordingTransport::Packet>& sent, double loss, uint32_t seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> roll(0.0, 1.0);
    std::uniform_int_distribution<int> jitter(0, 40);
    std::vector<Arrival> out;
    for (const auto& p : sent) {
        const bool lost = roll(random) < loss;
        const int delay = jitter(random);
        if (!lost) out.push_back({p.sentMs - sent.front().sentMs + delay, &p.bytes});
    }
    std::stable_sort(out.begin(), out.end(), [](const Arrival& a, const Arrival& b) { return a.atMs < b.atMs; });
    return out;
}

// Our receive path on simulated time; the speaker's 48 kHz resampled to rate.
std::vector<int16_t> receiveOurs(const std::vector<Arrival>& arrivals, int rate, size_t samples,
                                 uint32_t& jitterBufferMs)
{
    SimClock clock;
    RecordingTransport rtcp(clock);
    End receiver(clock, {.toneAmplitude = 0}, false);
    auto* stream = receiver.receiveG722(kSsrc, 0x55667788, &rtcp);
    Media::Audio::Resampler resampler;
    std::vector<int16_t> out;
    size_t next = 0;
    uint64_t jitterSum = 0, reads = 0;
    for (int64_t t = 0; out.size() < samples; t += 10) {
        while (next < arrivals.size() && arrivals[next].atMs <= t) receiver.deliver(*arrivals[next++].bytes);
        receiver.adm->runPlayout(1);
        Media::Audio::Frame in, down;
        static_cast<void>(in.reset(48000, 1));
        static_cast<void>(down.reset(rate, 1));
        const auto played = receiver.adm->takePlayed(480);
        std::copy(played.begin(), played.end(), in.samples().begin());
        if (!resampler.convert(in, down)) break;
        out.insert(out.end(), down.samples().begin(), down.samples().end());
        if (t > 1000) {
            jitterSum += stream->GetStats().jitter_buffer_ms;
            ++reads;
        }
        clock.now += 10;
    }
    jitterBufferMs = reads ? uint32_t(jitterSum / reads) : 0;
    return out;
}

// The same arrivals over loopback UDP, in real time, into a GStreamer pipeline writing a WAV.
bool receivePeer(const std::vector<Arrival>& arrivals, const std::string& wav, const std::string& log)
{
    const int probe = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(probe);
        return false;
    }
    const int port = ntohs(address.sin_port);
    ::close(probe);
    const pid_t pid = spawn({"gst-launch-1.0",
                             "-q",
                             "-e",
                             "udpsrc",
                             "address=127.0.0.1",
                             "port=" + std::to_string(port),
                             "caps=application/x-rtp,media=audio,clock-rate=8000,encoding-name=G722,payload=9",
                             "!",
                             "rtpjitterbuffer",
                             "latency=" + std::to_string(kPeerLatencyMs),
                             "do-lost=true",
                             "!",
                             "rtpg722depay",
                             "!",
                             "avdec_g722",
                             "!",
                             "audiorate",
                             "!",
                             "audioconvert",
                             "!",
                             "audioresample",
                             "!",
                             "audio/x-raw,format=S16LE,rate=16000,channels=1",
                             "!",
                             "wavenc",
                             "!",
                             "filesink",
                             "location=" + wav},
                            log);
    if (pid <= 0) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1500)); // the pipeline's start, not a measure
    const int sock = ::socket(AF_INET, SOCK_DGRAM, 0);
    const auto start = std::chrono::steady_clock::now();
    for (const auto& a : arrivals) {
        std::this_thread::sleep_until(start + std::chrono::milliseconds(a.atMs));
        ::sendto(sock, a.bytes->data(), a.bytes->size(), 0, reinterpret_cast<sockaddr*>(&address), sizeof address);
    }
    ::close(sock);
    std::this_thread::sleep_for(std::chrono::milliseconds(kPeerLatencyMs + 500));
    ::kill(pid, SIGINT); // -e: end of stream, the WAV header is finished
    return finish(pid, 10000) == 0;
}

} // namespace

int main()
{
    const auto dir = std::filesystem::temp_directory_path() / ("tk-bench-speech-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto path = [&](const char* name) { return (dir / name).string(); };
    const std::string text =
        "The quick brown fox jumps over the lazy dog. Please call me back at your earliest convenience, "
        "we need to talk about the quarterly numbers before the meeting on Thursday afternoon.";
    if (!run({"espeak-ng", "-v", "en-us", "-s", "160", "-w", path("espeak.wav"), text}, path("espeak.log")) ||
        !run({"sox", path("espeak.wav"), "-r", "16000", "-c", "1", "-b", "16", path("speech.wav"), "pad", "0.5", "1.5"},
             path("sox.log"))) {
        std::printf("speech quality: skipped (espeak-ng and sox are needed)\n");
        std::filesystem::remove_all(dir);
        return 0;
    }
    Pcm speech;
    if (!readWav(path("speech.wav"), speech) || speech.rate != 16000) {
        std::printf("speech quality: the synthesised sentence could not be read\n");
        return 1;
    }

    // Send once: the fake microphone plays the sentence into our G.722 send stream.
    SimClock clock;
    RecordingTransport wire(clock);
    End sender(clock, {.wavPath = path("speech.wav")}, false);
    sender.sendG722(kSsrc, &wire);
    const int blocks = int(speech.samples.size() / 160);
    for (int b = 0; b < blocks; ++b) {
        sender.adm->runCapture(1);
        clock.now += 10;
    }

    std::printf("Speech quality, G.722 over 0-40 ms jitter (%.1f s sentence, %zu packets); fwSNRseg / segSNR in dB, "
                "higher is better\n",
                double(speech.samples.size()) / 16000.0, wire.rtp.size());
    std::printf("%-6s | %-28s | %-28s | %s\n", "loss", "ours fwSNRseg segSNR delay", "GStreamer fwSNRseg segSNR",
                "ours - peer fwSNRseg");
    int rc = 0;
    for (const double loss : {0.0, 0.05, 0.10}) {
        const auto arrivals = schedule(wire.rtp, loss, 7);
        uint32_t jitterBufferMs = 0;
        const auto ours = receiveOurs(arrivals, 16000, speech.samples.size() + 16000, jitterBufferMs);
        const auto oursScore = scoreSpeech(speech.samples, ours, 16000, 600);
        Pcm peer;
        const bool peerRan =
            receivePeer(arrivals, path("peer.wav"), path("gst.log")) && readWav(path("peer.wav"), peer);
        const auto peerScore = peerRan ? scoreSpeech(speech.samples, peer.samples, 16000, 3000) : SpeechScore{};
        std::printf("%4.0f %% | %8.2f %6.2f %6.0f ms (jb %3u) | %8.2f %6.2f %s | %+6.2f\n", loss * 100,
                    oursScore.fwSegSnrDb, oursScore.segSnrDb, oursScore.delayMs, jitterBufferMs, peerScore.fwSegSnrDb,
                    peerScore.segSnrDb, peerRan ? "          " : "(no peer)",
                    oursScore.fwSegSnrDb - peerScore.fwSegSnrDb);
        if (!peerRan) rc = 1;
    }
    std::printf("delay: ours is measured from the microphone to the speaker; the peer's jitter buffer adds its "
                "configured %d ms (its default) to the network delay\n",
                kPeerLatencyMs);
    if (!std::getenv("TK_BENCH_KEEP")) std::filesystem::remove_all(dir);
    return rc;
}
