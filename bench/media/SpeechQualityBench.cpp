// Speech quality of G.722 and Opus under loss and jitter, ours next to GStreamer. A sentence
// synthesised with espeak-ng (16 kHz) is captured by the fake microphone and sent by our send stream
// (Opus told of the row's loss by a receiver report first, so that it spends bits on in-band FEC);
// the packets are then lost at random (0, 5, 10, 20 %) or in Gilbert-Elliott bursts (10 %, bursts
// of 3 on average) and delayed by 0-60 or 0-120 ms (so they also arrive out of order), each row
// over five seeds. The same packets on the same schedule go to
//  - ours: the receive stream on simulated time (jitter buffer, decoder, mixer, fake speaker), each
//    packet delivered at its own arrival time;
//  - the peer: gst-launch-1.0 `udpsrc ! rtpjitterbuffer ! <depayloader> ! <decoder> ! audiorate`
//    (avdec_g722; opusdec with in-band FEC), fed in real time over loopback UDP.
// Both outputs are scored against the sentence (SpeechScore.h, aligned per 100 ms block). The
// delays are those of the packets: ours from a packet's sending to its playout (the alignment of
// our output less that of the sent packets), the peer's its jitter buffer's latency after the
// first packet's arrival, which its schedule follows; "needed" is the 95th percentile of the
// network delay plus one packet, "target" our jitter buffer's mean target. Each figure is the
// median over the seeds with the range beside it (ours-peer: the median of the differences).
// Usage: bench_media_quality [g722|opus|all] [seeds]. Prints a table per codec; exits 0 with a note
// when espeak-ng, sox or gst-launch-1.0 are missing.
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
std::vector<int16_t> receiveOurs(const std::vector<Arrival>& arrivals, const SpeechCodec& codec, int rate,
                                 size_t samples, double& targetMs)
{
    SimClock clock;
    RecordingTransport rtcp(clock);
    End receiver(clock, {.toneAmplitude = 0}, false);
    auto* stream = receiver.receive(kSsrc, 0x55667788, &rtcp, codec.payloadType, codec.format);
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
// sending (from the first packet's), at 16 kHz, aligned with the sentence.
double sentAlignmentMs(const std::vector<RecordingTransport::Packet>& sent, const SpeechCodec& codec,
                       const std::vector<int16_t>& speech)
{
    auto decoder = Media::Codecs::AudioCodecFactory::MakeAudioDecoder(codec.format);
    const int rate = decoder->SampleRateHz();
    std::vector<int16_t> line;
    for (const auto& p : sent) {
        Media::RTP::RtpPacket rtp;
        if (Media::RTP::RtpPacket::parse(p.bytes.data(), p.bytes.size(), rtp) != Media::RTP::ParseError::None) continue;
        std::vector<int16_t> pcm;
        decoder->Decode(rtp.payload.data(), rtp.payload.size(), pcm);
        const size_t at = size_t(p.sentMs - sent.front().sentMs) * size_t(rate / 1000);
        if (line.size() < at + pcm.size()) line.resize(at + pcm.size());
        std::copy(pcm.begin(), pcm.end(), line.begin() + long(at));
    }
    if (rate != 16000) { // 48 kHz: the mean of each three samples
        std::vector<int16_t> down(line.size() / 3);
        for (size_t i = 0; i < down.size(); ++i)
            down[i] = int16_t((int(line[3 * i]) + line[3 * i + 1] + line[3 * i + 2]) / 3);
        line = std::move(down);
    }
    return scoreSpeech(speech, line, 16000, 600).alignedDelayMs;
}

// The median of values and their range.
struct Spread {
    double median = 0, low = 0, high = 0;
};

Spread spread(std::vector<double> values)
{
    if (values.empty()) return {};
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return {median, values.front(), values.back()};
}

std::string text(const Spread& s, const char* format)
{
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, format, s.median, s.low, s.high);
    return buffer;
}

struct Row {
    const char* what;
    Network network;
};

// One codec's table; false when the peer did not run.
bool runCodec(const Sentence& sentence, const SpeechCodec& codec, int seeds)
{
    const Pcm& speech = sentence.speech();
    std::printf("\nSpeech quality, %s (%.1f s sentence), %d seeds: fwSNRseg in dB, higher is better, median "
                "(range); delays in ms, medians\n",
                codec.label, double(speech.samples.size()) / 16000.0, seeds);
    std::printf("%-8s | %-11s | %-19s %-19s %-21s | %5s %6s %6s %5s\n", "jitter", "loss", "ours", "peer", "ours-peer",
                "ours", "target", "needed", "peer");
    bool ran = true;
    for (const int jitter : {60, 120}) {
        const std::vector<Row> rows = {
            {"0 %", {0.0, false, 3, jitter}},         {"5 % random", {0.05, false, 3, jitter}},
            {"10 % random", {0.10, false, 3, jitter}}, {"20 % random", {0.20, false, 3, jitter}},
            {"10 % bursts", {0.10, true, 3, jitter}},
        };
        for (const Row& row : rows) {
            const auto sent = sentence.send(kSsrc, codec, int(row.network.loss * 100 + 0.5));
            const double sentLagMs = sentAlignmentMs(sent, codec, speech.samples);
            std::vector<double> ours, peer, diff, oursDelay, target, needed, peerDelay;
            for (int seed = 1; seed <= seeds; ++seed) {
                const auto arrivals = schedule(sent, row.network, uint32_t(seed));
                double targetMs = 0;
                const auto out = receiveOurs(arrivals, codec, 16000, speech.samples.size() + 16000, targetMs);
                const auto oursScore = scoreSpeech(speech.samples, out, 16000, 600);
                SpeechScore peerScore;
                if (!scorePeer(sentence, arrivals, peerScore, codec)) ran = false;
                ours.push_back(oursScore.fwSegSnrDb);
                peer.push_back(peerScore.fwSegSnrDb);
                diff.push_back(oursScore.fwSegSnrDb - peerScore.fwSegSnrDb);
                oursDelay.push_back(oursScore.alignedDelayMs - sentLagMs);
                target.push_back(targetMs);
                needed.push_back(neededDelayMs(sent, arrivals));
                peerDelay.push_back(arrivals.empty() ? 0.0 : double(kPeerLatencyMs + arrivals.front().networkMs));
            }
            std::printf("0-%-3d ms | %-11s | %-19s %-19s %-21s | %5.0f %6.0f %6.0f %5.0f%s\n", jitter, row.what,
                        text(spread(ours), "%.2f (%.2f-%.2f)").c_str(), text(spread(peer), "%.2f (%.2f-%.2f)").c_str(),
                        text(spread(diff), "%+.2f (%+.2f/%+.2f)").c_str(), spread(oursDelay).median,
                        spread(target).median, spread(needed).median, spread(peerDelay).median,
                        ran ? "" : "  (no peer)");
            std::fflush(stdout);
        }
    }
    return ran;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string which = argc > 1 ? argv[1] : "all";
    const int seeds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    const Sentence sentence("tk-bench-speech-" + which + "-");
    if (!sentence.ready()) {
        std::printf("speech quality: skipped (espeak-ng and sox are needed)\n");
        return 0;
    }
    int rc = 0;
    if (which == "all" || which == "g722") rc |= runCodec(sentence, g722Codec(), seeds) ? 0 : 1;
    if (which == "all" || which == "opus") {
        if (Media::Codecs::AudioCodecFactory::MakeAudioDecoder(opusCodec().format))
            rc |= runCodec(sentence, opusCodec(), seeds) ? 0 : 1;
        else
            std::printf("speech quality, Opus: skipped (a build without Opus)\n");
    }
    return rc;
}
