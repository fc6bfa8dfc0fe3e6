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
#include "SpeechPeer.h"
#include "SpeechScore.h"
#include "WavFile.h"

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
        if (!appendAt(rate, resampler, receiver.adm->takePlayed(480), out)) break;
        if (t > 1000) {
            jitterSum += stream->GetStats().jitter_buffer_ms;
            ++reads;
        }
        clock.now += 10;
    }
    jitterBufferMs = reads ? uint32_t(jitterSum / reads) : 0;
    return out;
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

    std::printf("Speech quality, G.722 over 0-40 ms jitter (%.1f s sentence, %zu packets); fwSNRseg / segSNR in dB, "
                "higher is better\n",
                double(speech.samples.size()) / 16000.0, sent.size());
    std::printf("%-6s | %-28s | %-28s | %s\n", "loss", "ours fwSNRseg segSNR delay", "GStreamer fwSNRseg segSNR",
                "ours - peer fwSNRseg");
    int rc = 0;
    for (const double loss : {0.0, 0.05, 0.10}) {
        const auto arrivals = schedule(sent, loss, 7);
        uint32_t jitterBufferMs = 0;
        const auto ours = receiveOurs(arrivals, 16000, speech.samples.size() + 16000, jitterBufferMs);
        const auto oursScore = scoreSpeech(speech.samples, ours, 16000, 600);
        SpeechScore peerScore;
        const bool peerRan = scorePeer(sentence, arrivals, peerScore);
        std::printf("%4.0f %% | %8.2f %6.2f %6.0f ms (jb %3u) | %8.2f %6.2f %s | %+6.2f\n", loss * 100,
                    oursScore.fwSegSnrDb, oursScore.segSnrDb, oursScore.delayMs, jitterBufferMs, peerScore.fwSegSnrDb,
                    peerScore.segSnrDb, peerRan ? "          " : "(no peer)",
                    oursScore.fwSegSnrDb - peerScore.fwSegSnrDb);
        if (!peerRan) rc = 1;
    }
    std::printf("delay: ours is measured from the microphone to the speaker; the peer's jitter buffer adds its "
                "configured %d ms (its default) to the network delay\n",
                kPeerLatencyMs);
    return rc;
}
