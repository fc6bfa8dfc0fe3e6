#pragma once
// Objective scores of a degraded speech signal against its reference, both mono at one rate: the
// degraded signal is aligned by cross-correlation, first as a whole and then each 100 ms block of
// speech within 40 ms of that, and scaled to the reference's level, then
// scored by segmental SNR and frequency-weighted segmental SNR over Bark bands (30 ms frames,
// per-band SNR clamped to -10..35 dB, weights |X|^0.2). Frames where the reference is silent
// (below -40 dB of its loudest frame) are left out. Higher is better.

#include <cstdint>
#include <vector>

namespace MediaBench {

struct SpeechScore {
    double delayMs = 0;        // the degraded signal lags the reference by this much, as a whole
    double alignedDelayMs = 0; // the mean lag of the speech blocks
    double segSnrDb = 0;
    double fwSegSnrDb = 0;
    double correlation = 0; // of the aligned signals, 0..1
};

SpeechScore scoreSpeech(const std::vector<int16_t>& reference, const std::vector<int16_t>& degraded, int rate,
                        int maxDelayMs);

} // namespace MediaBench
