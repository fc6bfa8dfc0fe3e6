#pragma once
// Media::Audio::Processing::AudioBuffer: one 10 ms block as float channels in the 16-bit sample
// range, handed by AudioProcessing to its echo control and capture post-processing. Full band
// only: bands() is always 1. Owned by the processing module; used on one thread at a time.
#include "Media/Audio/Frame.h"

#include <cstddef>
#include <vector>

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

private:
    int m_sampleRate;
    int m_channels;
    size_t m_frames;
    std::vector<float> m_data;
};

} // namespace Media::Audio::Processing
