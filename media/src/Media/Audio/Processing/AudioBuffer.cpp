#include "Media/Audio/Processing/AudioBuffer.h"

#include <algorithm>
#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Media::Audio::Processing {

AudioBuffer::AudioBuffer(int sampleRate, int channels)
    : m_sampleRate(sampleRate),
      m_channels(channels),
      m_frames(Frame::samplesPerChannelAt(sampleRate)),
      m_data(m_frames * size_t(channels), 0.0f)
{}

void AudioBuffer::toSamples(const float* in, size_t n, int16_t* out)
{
    size_t i = 0;
#if defined(__SSE2__)
    const __m128 lo = _mm_set1_ps(-32768.0f), hi = _mm_set1_ps(32767.0f);
    for (; i + 8 <= n; i += 8) {
        __m128 a = _mm_loadu_ps(in + i), b = _mm_loadu_ps(in + i + 4);
        // NaN becomes 0, as toSample() gives it.
        a = _mm_and_ps(a, _mm_cmpord_ps(a, a));
        b = _mm_and_ps(b, _mm_cmpord_ps(b, b));
        a = _mm_min_ps(_mm_max_ps(a, lo), hi);
        b = _mm_min_ps(_mm_max_ps(b, lo), hi);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packs_epi32(_mm_cvtps_epi32(a), _mm_cvtps_epi32(b)));
    }
#endif
    for (; i < n; ++i) out[i] = toSample(in[i]);
}

void AudioBuffer::copyFrom(const Frame& frame)
{
    auto in = frame.samples();
    const size_t n = std::min(m_frames, frame.samplesPerChannel());
    const int chans = std::min(m_channels, frame.channels());
    if (frame.channels() == 1 && chans == 1) {
        std::copy_n(in.data(), n, channel(0));
        return;
    }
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
    if (frame.channels() == 1 && chans == 1) {
        toSamples(channel(0), n, out.data());
        return;
    }
    for (int c = 0; c < chans; ++c) {
        const float* in = channel(c);
        for (size_t i = 0; i < n; ++i) out[i * size_t(frame.channels()) + size_t(c)] = toSample(in[i]);
    }
}

} // namespace Media::Audio::Processing
