#include "Media/Audio/Processing/AudioBuffer.h"

#include <algorithm>
#include <cmath>

namespace Media::Audio::Processing {

AudioBuffer::AudioBuffer(int sampleRate, int channels)
    : m_sampleRate(sampleRate),
      m_channels(channels),
      m_frames(Frame::samplesPerChannelAt(sampleRate)),
      m_data(m_frames * size_t(channels), 0.0f)
{}

void AudioBuffer::copyFrom(const Frame& frame)
{
    auto in = frame.samples();
    const size_t n = std::min(m_frames, frame.samplesPerChannel());
    const int chans = std::min(m_channels, frame.channels());
    for (int c = 0; c < chans; ++c) {
        float* out = channel(c);
        for (size_t i = 0; i < n; ++i) out[i] = float(in[i * size_t(frame.channels()) + size_t(c)]);
    }
}

void AudioBuffer::copyTo(Frame& frame) const
{
    auto out = frame.samples();
    const size_t n = std::min(m_frames, frame.samplesPerChannel());
    const int chans = std::min(m_channels, frame.channels());
    for (int c = 0; c < chans; ++c) {
        const float* in = channel(c);
        for (size_t i = 0; i < n; ++i) out[i * size_t(frame.channels()) + size_t(c)] = toSample(in[i]);
    }
}

} // namespace Media::Audio::Processing
