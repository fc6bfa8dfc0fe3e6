#pragma once
// Media::Streams::FrameResampler: mono PCM from one rate to another over speexdsp, kept between
// calls so consecutive blocks join without clicks. One thread at a time.

#include <cstddef>
#include <cstdint>
#include <vector>

struct SpeexResamplerState_;

namespace Media::Streams {

class FrameResampler {
public:
    FrameResampler() = default;
    ~FrameResampler();
    FrameResampler(const FrameResampler&) = delete;
    FrameResampler& operator=(const FrameResampler&) = delete;

    // Resamples in (at inRate) to exactly in.size() * outRate / inRate samples at outRate.
    void Resample(const int16_t* in, size_t samples, int inRate, int outRate, std::vector<int16_t>& out);

private:
    SpeexResamplerState_* m_state = nullptr;
    int m_inRate = 0;
    int m_outRate = 0;
};

}  // namespace Media::Streams
