#pragma once
// Media::Audio::Processing::AudioBuffer: one 10 ms block as float channels in the 16-bit sample
// range, handed by AudioProcessing to its echo control and capture post-processing. Full band
// only: bands() is always 1. Owned by the processing module; used on one thread at a time.
#include "Media/Audio/Frame.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace Media::Audio::Processing {

class AudioBuffer {
public:
    AudioBuffer(int sampleRate, int channels);

    int sampleRate() const { return m_sampleRate; }
    int channels() const { return m_channels; }
    // Samples per channel.
    size_t frames() const { return m_frames; }
    int bands() const { return 1; }

    float* channel(int index) { return m_data.data() + size_t(index) * m_frames; }
    const float* channel(int index) const { return m_data.data() + size_t(index) * m_frames; }

    // De-interleaves a frame of the same format into the channels.
    void copyFrom(const Frame& frame);
    // Interleaves the channels into the frame, rounding and saturating to 16 bits.
    void copyTo(Frame& frame) const;

    // A sample saturated to 16 bits and rounded to the nearest, ties to even (std::nearbyint in the
    // default rounding mode), without a library call per sample where the processor rounds itself.
    static int16_t toSample(float v)
    {
        v = std::clamp(v, -32768.0f, 32767.0f);
#if defined(__SSE__)
        return int16_t(_mm_cvtss_si32(_mm_set_ss(v)));
#else
        return int16_t(std::nearbyint(v));
#endif
    }
    // toSample() over a run of samples, four at a time where the processor can.
    static void toSamples(const float* in, size_t n, int16_t* out);

private:
    int m_sampleRate;
    int m_channels;
    size_t m_frames;
    std::vector<float> m_data;
};

} // namespace Media::Audio::Processing
