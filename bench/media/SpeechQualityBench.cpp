// Speech quality of G.722 under loss and jitter, ours next to GStreamer. A sentence synthesised
// with espeak-ng (16 kHz) is captured by the fake microphone and sent as G.722 by our send stream;
// the packets are then lost at random (0, 5, 10, 20 %) or in Gilbert-Elliott bursts (10 %, bursts
// of 3 on average) and delayed by 0-60 or 0-120 ms (so they also arrive out of order). The same
// packets on the same schedule go to
//  - ours: the receive stream on simulated time (jitter buffer, decoder, mixer, fake speaker), each
//    packet delivered at its own arrival time;
//  - the peer: gst-launch-1.0 `udpsrc ! rtpjitterbuffer ! rtpg722depay ! avdec_g722 ! audiorate`,
//    fed in real time over loopback UDP.
// Both outputs are scored against the sentence (SpeechScore.h, aligned per 100 ms block). The
// delays are those of the packets: ours from a packet's sending to its playout (the alignment of
// our output less that of the sent packets), the peer's its jitter buffer's latency after the
// first packet's arrival, which its schedule follows; "needed" is the 95th percentile of the
// network delay plus one packet, "target" our jitter buffer's mean target. Prints a table; exits 0 with a note when espeak-ng, sox or
// gst-launch-1.0 are missing.
#include "SimulatedCall.h"
#include "SpeechPeer.h"
#include "SpeechScore.h"
#include "WavFile.h"

#include "Media/Codecs/AudioCodecFactory.h"
#include "Media/RTP/RtpPacket.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace MediaBench;

namespace {

constexpr uint32_t kSsrc = 0x1234abcd;

// Our receive path on simulated time; the speaker's 48 kHz resampled to rate.
std::vector<int16_t> receiveOurs(const std::vector<Arrival>& arrivals, int rate, size_t samples, double& targetMs)
{
    SimClock clock;
    RecordingTransport rtcp(clock);
    End receiver(clock, {.toneAmplitude = 0}, false);
    auto* stream = receiver.receiveG722(kSsrc, 0x55667788, &rtcp);
    double targets = 0;
    int reads = 0;
    Media::Audio::Resampler resampler;
    std::vector<int16_t> out;
    size_t next = 0;
    const int64_t start = clock.now;
    for (int64_t t = 0; out.size() < samples; t += 10) {
        // Each packet is taken at its own arrival time, as a socket would give it.
        while (next < arrivals.size() && arrivals[next].atMs <= t) {
            clock.now = start + arrivals[next].atMs;
            receiver.deliver(*arrivals[next++].bytes);
        }
        clock.now = start + t;
        receiver.adm->runPlayout(1);
        if (!appendAt(rate, resampler, receiver.adm->takePlayed(480), out)) break;
        if (t >= 1000) {
            targets += stream->GetStats().jitter_buffer_preferred_ms;
            ++reads;
        }
    }
    targetMs = reads ? targets / reads : 0.0;
    return out;
}

// How far behind the sentence the packets leave: their audio decoded onto the time line of their
// sending (from the first packet's), aligned with the sentence.
double sentAlignmentMs(const std::vector<RecordingTransport::Packet>& sent, const std::vector<int16_t>& speech)
{
    auto decoder = Media::Codecs::AudioCodecFactory::MakeAudioDecoder({"G722", 8000, 1, {}});
    std::vector<int16_t> line;
    for (const auto& p : sent) {
        Media::RTP::RtpPacket rtp;
        if (Media::RTP::RtpPacket::parse(p.bytes.data(), p.bytes.size(), rtp) != Media::RTP::ParseError::None) continue;
        std::vector<int16_t> pcm;
        decoder->Decode(rtp.payload.data(), rtp.payload.size(), pcm);
        const size_t at = size_t(p.sentMs - sent.front().sentMs) * 16;
        if (line.size() < at + pcm.size()) line.resize(at + pcm.size());
        std::copy(pcm.begin(), pcm.end(), line.begin() + long(at));
    }
    return scoreSpeech(speech, line, 16000, 600).alignedDelayMs;
}

} // namespace

int main()
{
    const Sentence sentence("tk-bench-speech-");
    if (!sentence.ready()) {
        std::printf("speech quality: skipped (espeak-ng and sox are needed)\n");
        return 0;
    }
    const Pcm& speech = sentence.speech();
    const auto sent = sentence.sendG722(kSsrc);
    const double sentLagMs = sentAlignmentMs(sent, speech.samples);

    std::printf("Speech quality, G.722 (%.1f s sentence, %zu packets); fwSNRseg in dB, higher is better; delays in ms\n",
                double(speech.samples.size()) / 16000.0, sent.size());
    std::printf("%-8s | %-13s | %6s %6s %7s | %6s %6s %6s %6s\n", "jitter", "loss", "ours", "peer", "ours-pe", "ours",
                "target", "needed", "peer");
    struct Row {
        const char* what;
        Network network;
    };
    int rc = 0;
    for (const int jitter : {60, 120}) {
        const std::vector<Row> rows = {
            {"0 %", {0.0, false, 3, jitter}},        {"5 % random", {0.05, false, 3, jitter}},
            {"10 % random", {0.10, false, 3, jitter}}, {"20 % random", {0.20, false, 3, jitter}},
            {"10 % bursts", {0.10, true, 3, jitter}},
        };
        for (const Row& row : rows) {
            const auto arrivals = schedule(sent, row.network, 7);
            double targetMs = 0;
            const auto ours = receiveOurs(arrivals, 16000, speech.samples.size() + 16000, targetMs);
            const auto oursScore = scoreSpeech(speech.samples, ours, 16000, 600);
            SpeechScore peerScore;
            const bool peerRan = scorePeer(sentence, arrivals, peerScore);
            const double oursDelay = oursScore.alignedDelayMs - sentLagMs;
            const double peerDelay = arrivals.empty() ? 0.0 : double(kPeerLatencyMs + arrivals.front().networkMs);
            std::printf("0-%-3d ms | %-13s | %6.2f %6.2f %+7.2f | %6.0f %6.0f %6d %6.0f%s\n", jitter, row.what,
                        oursScore.fwSegSnrDb, peerScore.fwSegSnrDb, oursScore.fwSegSnrDb - peerScore.fwSegSnrDb,
                        oursDelay, targetMs, neededDelayMs(sent, arrivals), peerDelay, peerRan ? "" : "  (no peer)");
            std::fflush(stdout);
            if (!peerRan) rc = 1;
        }
    }
    return rc;
}
