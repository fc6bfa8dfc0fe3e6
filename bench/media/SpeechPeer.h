#pragma once
// What the speech-quality benchmarks share: child processes run by their id, a sentence synthesised
// with espeak-ng (16 kHz mono, padded with silence), a packet schedule with loss and jitter, and
// the peer: GStreamer's `udpsrc ! rtpjitterbuffer ! rtpg722depay ! avdec_g722 ! audiorate` fed the
// scheduled packets in real time over loopback UDP, writing a 16 kHz WAV.

#include "SimulatedCall.h"
#include "SpeechScore.h"
#include "WavFile.h"

#include "Media/Audio/Resampler.h"

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace MediaBench {

constexpr int kPeerLatencyMs = 200; // rtpjitterbuffer's default

// Starts args (found on PATH) with stdout and stderr into output; -1 when it could not start.
pid_t spawn(const std::vector<std::string>& args, const std::string& output);
// Waits up to limitMs for the process to end; stops it by its id when it does not. Its exit code, or -1.
int finish(pid_t pid, int limitMs);
// Runs args to their end (60 s at most); true when they exit 0.
bool run(const std::vector<std::string>& args, const std::string& log);

// A codec the benchmarks speak: ours by its SDP format, the peer's by its RTP caps and elements.
struct SpeechCodec {
    const char* label;
    int payloadType;
    Media::Codecs::SdpAudioFormat format;
    int rtpClockRate;
    const char* encodingName;                // in the peer's RTP caps
    std::vector<std::string> peerDecoder;     // gst-launch elements between the jitter buffer and audiorate
};
const SpeechCodec& g722Codec();
const SpeechCodec& opusCodec(); // with in-band FEC on both sides

// A folder of its own (removed at the end unless TK_BENCH_KEEP is set) with the benchmarks' sentence
// in speech.wav; not ready() when espeak-ng or sox is missing.
class Sentence {
public:
    explicit Sentence(const std::string& prefix);
    ~Sentence();
    Sentence(const Sentence&) = delete;
    Sentence& operator=(const Sentence&) = delete;

    bool ready() const { return m_ready; }
    const Pcm& speech() const { return m_speech; }
    std::string path(const char* name) const { return m_dir + "/" + name; }
    // The sentence captured by the fake microphone into the media layer's G.722 send stream (no
    // processing) on simulated time: what the stream sent.
    std::vector<RecordingTransport::Packet> sendG722(uint32_t ssrc) const;
    // The same in codec; lossPercent is the loss the receiver reports before the sentence starts
    // (Opus then spends bits on in-band FEC, as in a call).
    std::vector<RecordingTransport::Packet> send(uint32_t ssrc, const SpeechCodec& codec, int lossPercent) const;

private:
    std::string m_dir;
    Pcm m_speech;
    bool m_ready = false;
};

// Appends one 10 ms block of 48 kHz mono (a fake speaker's) converted to rate; false when the
// resampler refuses it.
bool appendAt(int rate, Media::Audio::Resampler& resampler, const std::vector<int16_t>& block48k,
              std::vector<int16_t>& out);

struct Arrival {
    int64_t atMs; // after the first packet was sent
    const std::vector<uint8_t>* bytes;
    int networkMs = 0; // the delay it had on the way
};

// How the network treats the packets: a share lost, at random or in Gilbert-Elliott bursts (of
// meanBurst packets on average), and each delayed by 0..maxJitterMs.
struct Network {
    double loss = 0;
    bool bursts = false;
    double meanBurst = 3;
    int maxJitterMs = 40;
};

// The packets that arrive, in arrival order; the same seed gives the same losses and delays.
std::vector<Arrival> schedule(const std::vector<RecordingTransport::Packet>& sent, const Network& network,
                              uint32_t seed);
std::vector<Arrival> schedule(const std::vector<RecordingTransport::Packet>& sent, double loss, uint32_t seed,
                              int maxJitterMs = 40);

// The delay the jitter needs: the 95th percentile of the arrivals' network delay plus one packet.
int neededDelayMs(const std::vector<RecordingTransport::Packet>& sent, const std::vector<Arrival>& arrivals);

// The arrivals through the GStreamer peer into wav; false when the pipeline did not run.
bool receivePeer(const std::vector<Arrival>& arrivals, const std::string& wav, const std::string& log,
                 const SpeechCodec& codec = g722Codec());

} // namespace MediaBench

namespace MediaBench {

// The arrivals through the GStreamer peer, scored against the sentence; false when the peer did
// not run.
bool scorePeer(const Sentence& sentence, const std::vector<Arrival>& arrivals, SpeechScore& score,
               const SpeechCodec& codec = g722Codec());

} // namespace MediaBench
