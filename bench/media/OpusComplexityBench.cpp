// Opus's encoder complexity: quality against cost. The benchmarks' sentence (espeak-ng, 16 kHz,
// brought to 48 kHz) is encoded by our Opus encoder (32 kbit/s, voice, in-band FEC on) at each
// complexity, decoded by ours and scored against the sentence at 16 kHz (fwSNRseg, SpeechScore.h);
// the encoding's cost is the fastest of five passes over the sentence, per 20 ms frame and as the
// share of one core that one stream's encoding takes. Prints a table; exits 0 with a note when
// espeak-ng or sox is missing.
#include "SpeechPeer.h"
#include "SpeechScore.h"

#include "Media/Audio/Frame.h"
#include "Media/Audio/Resampler.h"
#include "Media/Codecs/OpusDecoder.h"
#include "Media/Codecs/OpusEncoder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace MediaBench;

namespace {

std::vector<int16_t> to48k(const std::vector<int16_t>& speech16k)
{
    Media::Audio::Resampler resampler;
    std::vector<int16_t> out;
    Media::Audio::Frame in, up;
    for (size_t at = 0; at + 160 <= speech16k.size(); at += 160) {
        static_cast<void>(in.reset(16000, 1));
        static_cast<void>(up.reset(48000, 1));
        std::copy_n(speech16k.begin() + long(at), 160, in.samples().begin());
        if (!resampler.convert(in, up)) break;
        out.insert(out.end(), up.samples().begin(), up.samples().end());
    }
    return out;
}

} // namespace

int main()
{
    const Sentence sentence("tk-bench-opus-");
    if (!sentence.ready()) {
        std::printf("Opus complexity: skipped (espeak-ng and sox are needed)\n");
        return 0;
    }
    const std::vector<int16_t>& speech = sentence.speech().samples;
    const std::vector<int16_t> pcm = to48k(speech);
    const size_t frames = pcm.size() / 960;
    std::printf("Opus complexity, %.1f s sentence at 32 kbit/s: encoding cost and fwSNRseg (dB) after decoding\n",
                double(frames) / 50.0);
    std::printf("%10s | %12s %14s | %8s\n", "complexity", "us per frame", "% of a core", "fwSNRseg");
    for (const int complexity : {0, 2, 4, 5, 6, 7, 8, 9, 10}) {
        double best = 1e18;
        std::vector<std::vector<uint8_t>> packets;
        for (int pass = 0; pass < 5; ++pass) {
            Media::Codecs::OpusEncoder encoder(32000, complexity);
            std::vector<std::vector<uint8_t>> encoded(frames);
            const auto start = std::chrono::steady_clock::now();
            for (size_t f = 0; f < frames; ++f) encoder.Encode(pcm.data() + f * 960, 960, encoded[f]);
            const double us =
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
            best = std::min(best, us);
            packets = std::move(encoded);
        }
        Media::Codecs::OpusDecoder decoder;
        std::vector<int16_t> decoded;
        for (const auto& p : packets) decoder.Decode(p.data(), p.size(), decoded);
        Media::Audio::Resampler resampler;
        std::vector<int16_t> down;
        for (size_t at = 0; at + 480 <= decoded.size(); at += 480)
            if (!appendAt(16000, resampler, std::vector<int16_t>(decoded.begin() + long(at), decoded.begin() + long(at) + 480),
                          down))
                break;
        const SpeechScore score = scoreSpeech(speech, down, 16000, 600);
        const double perFrame = best / double(frames);
        std::printf("%10d | %12.1f %14.2f | %8.2f\n", complexity, perFrame, perFrame / 20000.0 * 100.0, score.fwSegSnrDb);
    }
    return 0;
}
