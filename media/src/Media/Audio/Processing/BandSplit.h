#pragma once
// Media::Audio::Processing::BandSplit: a 48 kHz mono capture processed on its 0-8 kHz band. split()
// brings a block down to 16 kHz (the polyphase filter that converts between the two rates) and
// holds the band above it: the block, kSplitDelay samples late (its low band's way down and up
// again), less that low band brought up again. join() brings the processed low band up and adds the
// band above as it was `lag` 48 kHz samples before (the lag the processing gave the low band), with
// the gain the processing gave the low band: the root of its energy after over before, both off a
// floor of about -70 dBFS (so a quiet band keeps its level), at most kMaxGain, ramped over the
// block. Unprocessed, the two bands add up to the capture kSplitDelay + lag samples late. One
// thread at a time.
#include "Media/Audio/PolyphaseResampler.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Media::Audio::Processing {

class BandSplit {
public:
    static constexpr int kRate = 48000;
    static constexpr int kBandRate = 16000;
    static constexpr size_t kFrames = kRate / 100;
    static constexpr size_t kBandFrames = kBandRate / 100;
    static constexpr size_t kSplitDelay = 144;
    // The most lag join() takes: two blocks.
    static constexpr size_t kMaxLag = 2 * kFrames;
    static constexpr float kMaxGain = 4.0f;

    BandSplit();

    // full: kFrames samples; low: kBandFrames.
    void split(const int16_t* full, int16_t* low);
    // low: the processed band, lag (a multiple of 3, at most kMaxLag) behind the one split() last
    // took; full gets the joined block.
    void join(const int16_t* low, size_t lag, int16_t* full);

private:
    PolyphaseResampler m_down{PolyphaseResampler::Direction::Down};
    PolyphaseResampler m_upSplit{PolyphaseResampler::Direction::Up};
    PolyphaseResampler m_upJoin{PolyphaseResampler::Direction::Up};
    std::vector<int16_t> m_up = std::vector<int16_t>(kFrames);
    // The capture of the kSplitDelay samples before the block, then the block.
    std::vector<float> m_delayed = std::vector<float>(kSplitDelay + kFrames);
    // The band above and the low band before processing, kMaxLag (a third of it) back and the block.
    std::vector<float> m_high = std::vector<float>(kMaxLag + kFrames);
    std::vector<int16_t> m_lowIn = std::vector<int16_t>(kMaxLag / 3 + kBandFrames);
    float m_gain = 1;
};

} // namespace Media::Audio::Processing
