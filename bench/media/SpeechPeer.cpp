/*
 * Prepares and plays the packets that the speech benchmarks score. A Sentence synthesises
 * speech.wav with child processes, send() feeds it through the media layer on simulated time and
 * returns the recorded RTP packets, and schedule() turns those into arrivals. receivePeer()
 * replays the arrivals in real time into a GStreamer pipeline, and scorePeer() compares the WAV it
 * wrote with the sentence. An Arrival only points at a packet's bytes, so the vector of sent
 * packets must outlive, unchanged, the arrivals made from it.
 */
#include "SpeechPeer.h"

#include "Media/RTP/RtcpPacket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <thread>

extern char** environ;

namespace MediaBench {

pid_t spawn(const std::vector<std::string>& args, const std::string& output)
{
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // File actions run in the order they were added: descriptor 1 is open on the log before it is
    // duplicated onto 2, so both streams share one file and offset.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    // posix_spawnp returns its error instead of setting errno and may leave pid unspecified on
    // failure, hence the reset to -1.
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Polls every 10 ms, so limitMs counts the sleeps and not the exact time. After the kill a
// blocking waitpid reaps the child, which would otherwise stay a zombie. pid must be positive:
// kill() and waitpid() read -1 as many processes.
int finish(pid_t pid, int limitMs)
{
    int status = 0;
    for (int waited = 0; waited < limitMs; waited += 10) {
        // WNOHANG gives 0 while the child still runs. A child ended by a signal has no exit code
        // and counts as -1.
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

std::vector<Arrival> schedule(const std::vector<RecordingTransport::Packet>& sent, const Network& network,
                              uint32_t seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> roll(0.0, 1.0);
    std::uniform_int_distribution<int> jitter(0, network.maxJitterMs);
    // Bursts: the bad state loses every packet and is left with 1 / meanBurst a packet; the good
    // state is left so often that the bad one holds the share lost.
    const double leaveBad = 1.0 / network.meanBurst;
    // The bad state's long-run share is enterBad / (enterBad + leaveBad). For a loss of 0.1 and
    // bursts of 3, leaveBad is 0.333 and enterBad 0.037, which gives 0.037 / 0.370 = 0.1. A loss
    // of 1 would divide by zero, so it is set apart.
    const double enterBad = network.loss < 1.0 ? network.loss * leaveBad / (1.0 - network.loss) : 1.0;
    bool bad = false;
    std::vector<Arrival> out;
    for (const auto& p : sent) {
        const double u = roll(random);
        bool lost = false;
        if (network.bursts) {
            bad = bad ? u >= leaveBad : u < enterBad;
            lost = bad;
        } else {
            lost = u < network.loss;
        }
        // Drawn for lost packets too, so that a loss does not shift the random numbers of the
        // packets after it.
        const int delay = jitter(random);
        if (!lost) out.push_back({p.sentMs - sent.front().sentMs + delay, &p.bytes, delay});
    }
    // Jitter reorders packets: sent at 0 and 20 ms with delays of 35 and 5 ms, they arrive at 35
    // and 25. Equal times keep the sending order because the sort is stable.
    std::stable_sort(out.begin(), out.end(), [](const Arrival& a, const Arrival& b) { return a.atMs < b.atMs; });
    return out;
}

std::vector<Arrival> schedule(const std::vector<RecordingTransport::Packet>& sent, double loss, uint32_t seed,
                              int maxJitterMs)
{
    return schedule(sent, Network{loss, false, 3, maxJitterMs}, seed);
}

int neededDelayMs(const std::vector<RecordingTransport::Packet>& sent, const std::vector<Arrival>& arrivals)
{
    if (arrivals.empty() || sent.size() < 2) return 0;
    std::vector<int> delays;
    for (const auto& a : arrivals) delays.push_back(a.networkMs);
    std::sort(delays.begin(), delays.end());
    const int packetMs = int(sent[1].sentMs - sent[0].sentMs);
    // The index stays below the size: 200 arrivals give index 190, a single one index 0. With 38
    // ms found there and 20 ms packets the result is 58. The packet length comes from the first
    // two packets, so it assumes even spacing.
    return delays[delays.size() * 95 / 100] + packetMs;
}

bool appendAt(int rate, Media::Audio::Resampler& resampler, const std::vector<int16_t>& block48k,
              std::vector<int16_t>& out)
{
    Media::Audio::Frame in, down;
    static_cast<void>(in.reset(48000, 1));
    static_cast<void>(down.reset(rate, 1));
    // 10 ms at 48 kHz are 480 samples; a longer block is cut there.
    std::copy_n(block48k.begin(), std::min<size_t>(block48k.size(), 480), in.samples().begin());
    if (!resampler.convert(in, down)) return false;
    out.insert(out.end(), down.samples().begin(), down.samples().end());
    return true;
}

// The process id keeps benchmarks running side by side apart. Within one process the prefix must
// differ between living Sentences, or they would share a folder that the first destructor removes.
Sentence::Sentence(const std::string& prefix)
    : m_dir((std::filesystem::temp_directory_path() / (prefix + std::to_string(::getpid()))).string())
{
    std::filesystem::create_directories(m_dir);
    const std::string text =
        "The quick brown fox jumps over the lazy dog. Please call me back at your earliest convenience, "
        "we need to talk about the quarterly numbers before the meeting on Thursday afternoon.";
    // Each step reads the file of the one before, and the chain stops at the first failure. The
    // rate is checked because send() and scorePeer() count in 16 kHz samples.
    m_ready =
        run({"espeak-ng", "-v", "en-us", "-s", "160", "-w", path("espeak.wav"), text}, path("espeak.log")) &&
        run({"sox", path("espeak.wav"), "-r", "16000", "-c", "1", "-b", "16", path("speech.wav"), "pad", "0.5", "1.5"},
            path("sox.log")) &&
        readWav(path("speech.wav"), m_speech) && m_speech.rate == 16000;
}

Sentence::~Sentence()
{
    if (!m_ready || !std::getenv("TK_BENCH_KEEP")) std::filesystem::remove_all(m_dir);
}

const SpeechCodec& g722Codec()
{
    // The RTP clock of G.722 is 8000 by its RTP profile, although the audio is sampled at 16 kHz.
    static const SpeechCodec codec{"G.722", 9, {"G722", 8000, 1, {}}, 8000, "G722", {"rtpg722depay", "avdec_g722"}};
    return codec;
}

const SpeechCodec& opusCodec()
{
    // Opus is always announced as 48000 Hz and 2 channels in SDP, whatever is really coded; 120 is
    // from the dynamic payload types.
    static const SpeechCodec codec{"Opus",
                                   120,
                                   {"opus", 48000, 2, {{"useinbandfec", "1"}}},
                                   48000,
                                   "OPUS",
                                   {"rtpopusdepay", "opusdec", "use-inband-fec=true", "plc=true"}};
    return codec;
}

std::vector<RecordingTransport::Packet> Sentence::sendG722(uint32_t ssrc) const
{
    return send(ssrc, g722Codec(), 0);
}

std::vector<RecordingTransport::Packet> Sentence::send(uint32_t ssrc, const SpeechCodec& codec, int lossPercent) const
{
    SimClock clock;
    RecordingTransport wire(clock);
    Media::Audio::Devices::FakeAudioDeviceModule::Options options;
    options.wavPath = path("speech.wav");
    End sender(clock, options, false);
    sender.send(ssrc, &wire, codec.payloadType, codec.format);
    if (lossPercent > 0) {
        // The receiver's report of the loss, as it comes in a call.
        Media::RTP::RtcpPacket report;
        report.senderSsrc = ssrc + 1;
        Media::RTP::ReportBlock block;
        block.ssrc = ssrc;
        // The field counts in 1/256: 10 % becomes 25. 100 % would be 256, which wraps to 0 in
        // eight bits, hence the cap at 255.
        block.fractionLost = uint8_t(std::min(255, lossPercent * 256 / 100));
        report.reportBlocks.push_back(block);
        const auto bytes = report.serialize();
        sender.call->Receiver()->DeliverPacket(Media::Streams::MediaType::AUDIO, bytes.data(), bytes.size(),
                                                clock.now * 1000);
    }
    // One turn is 10 ms, 160 samples at 16 kHz, and the clock moves with it so that the packets
    // get evenly spaced sending times. A last partial block is not sent.
    for (size_t b = 0; b < m_speech.samples.size() / 160; ++b) {
        sender.adm->runCapture(1);
        clock.now += 10;
    }
    return wire.rtp;
}

bool receivePeer(const std::vector<Arrival>& arrivals, const std::string& wav, const std::string& log,
                 const SpeechCodec& codec)
{
    // Binding to port 0 lets the kernel pick a free port, which getsockname writes back into
    // address; the same address is later the target of sendto. The probe is closed before the
    // pipeline starts so that udpsrc can bind the port.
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
    // udpsrc cannot tell what its datagrams hold, so the caps name the codec for the elements
    // after it. do-lost makes the jitter buffer announce missing packets downstream, which lets a
    // decoder conceal them.
    std::vector<std::string> args = {"gst-launch-1.0",
                                     "-q",
                                     "-e",
                                     "udpsrc",
                                     "address=127.0.0.1",
                                     "port=" + std::to_string(port),
                                     "caps=application/x-rtp,media=audio,clock-rate=" +
                                         std::to_string(codec.rtpClockRate) + ",encoding-name=" + codec.encodingName +
                                         ",payload=" + std::to_string(codec.payloadType),
                                     "!",
                                     "rtpjitterbuffer",
                                     "latency=" + std::to_string(kPeerLatencyMs),
                                     "do-lost=true"};
    // Each element after a "!"; an element's properties follow it.
    for (const std::string& item : codec.peerDecoder) {
        // The Opus list becomes "! rtpopusdepay ! opusdec use-inband-fec=true plc=true".
        if (item.find('=') == std::string::npos) args.push_back("!");
        args.push_back(item);
    }
    // audiorate fills gaps in the stream, so lost audio does not shorten the recording's time
    // line.
    for (const char* item : {"!", "audiorate", "!", "audioconvert", "!", "audioresample", "!",
                             "audio/x-raw,format=S16LE,rate=16000,channels=1", "!", "wavenc", "!", "filesink"})
        args.push_back(item);
    args.push_back("location=" + wav);
    const pid_t pid = spawn(args, log);
    if (pid <= 0) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1500)); // the pipeline's start, not a measure
    const int sock = ::socket(AF_INET, SOCK_DGRAM, 0);
    const auto start = std::chrono::steady_clock::now();
    for (const auto& a : arrivals) {
        // Waiting for times counted from start keeps oversleeping from adding up. The arrivals
        // must be sorted by atMs.
        std::this_thread::sleep_until(start + std::chrono::milliseconds(a.atMs));
        ::sendto(sock, a.bytes->data(), a.bytes->size(), 0, reinterpret_cast<sockaddr*>(&address), sizeof address);
    }
    ::close(sock);
    std::this_thread::sleep_for(std::chrono::milliseconds(kPeerLatencyMs + 500));
    ::kill(pid, SIGINT); // -e: end of stream, the WAV header is finished
    return finish(pid, 10000) == 0;
}

bool scorePeer(const Sentence& sentence, const std::vector<Arrival>& arrivals, SpeechScore& score,
               const SpeechCodec& codec)
{
    Pcm peer;
    // Cleared first, so a failed run leaves default scores and not those of an earlier one.
    // peer.wav is overwritten by each call, so calls on one Sentence must not overlap.
    score = {};
    if (!receivePeer(arrivals, sentence.path("peer.wav"), sentence.path("gst.log"), codec) ||
        !readWav(sentence.path("peer.wav"), peer))
        return false;
    score = scoreSpeech(sentence.speech().samples, peer.samples, 16000, 3000);
    return true;
}

} // namespace MediaBench
