#include "Media/Audio/Resampler.h"

#include <speex/speex_resampler.h>

#include <algorithm>

namespace Media::Audio {

Resampler::~Resampler()
{
    if (m_state) speex_resampler_destroy(m_state);
}

void Resampler::remix(std::span<const int16_t> in, int inChannels, std::span<int16_t> out, int outChannels)
{
    const size_t frames = std::min(in.size() / size_t(inChannels), out.size() / size_t(outChannels));
    const int16_t* src = in.data();
    int16_t* dst = out.data();
    if (inChannels == outChannels) {
        std::copy_n(src, frames * size_t(outChannels), dst);
    } else if (inChannels == 2) {
        for (size_t i = 0; i < frames; ++i) dst[i] = int16_t((int32_t(src[2 * i]) + src[2 * i + 1]) / 2);
    } else {
        for (size_t i = 0; i < frames; ++i) dst[2 * i] = dst[2 * i + 1] = src[i];
    }
}

bool Resampler::convert(const Frame& in, Frame& out)
{
    out.setSsrc(in.ssrc());
    out.setTimestamp(in.timestamp());
    const bool byThree = (in.sampleRate() == 48000 && out.sampleRate() == 16000) ||
                         (in.sampleRate() == 16000 && out.sampleRate() == 48000);
    if (byThree && std::min(in.channels(), out.channels()) == 1 &&
        std::max(in.samplesPerChannel(), out.samplesPerChannel()) % 24 == 0) {
        if (in.channels() == 1) return convertByThree(in, out);
        Frame mono;
        if (!mono.reset(in.sampleRate(), 1)) return false;
        remix(in.samples(), in.channels(), mono.samples(), 1);
        return convertByThree(mono, out);
    }
    m_polyphase.reset();
    const int channels = out.channels();
    Frame mixed;
    const Frame* src = &in;
    if (in.channels() != channels) {
        if (!mixed.reset(in.sampleRate(), channels)) return false;
        remix(in.samples(), in.channels(), mixed.samples(), channels);
        src = &mixed;
    }
    if (in.sampleRate() == out.sampleRate()) {
        std::copy_n(src->samples().data(), out.sampleCount(), out.samples().data());
        return true;
    }
    if (!m_state || m_inRate != in.sampleRate() || m_outRate != out.sampleRate() || m_channels != channels) {
        if (m_state) speex_resampler_destroy(m_state);
        int err = 0;
        m_state = speex_resampler_init(spx_uint32_t(channels), spx_uint32_t(in.sampleRate()),
                                       spx_uint32_t(out.sampleRate()), SPEEX_RESAMPLER_QUALITY_VOIP, &err);
        if (!m_state) {
            m_inRate = m_outRate = m_channels = 0;
            return false;
        }
        m_inRate = in.sampleRate();
        m_outRate = out.sampleRate();
        m_channels = channels;
    }
    spx_uint32_t inLen = spx_uint32_t(src->samplesPerChannel());
    spx_uint32_t outLen = spx_uint32_t(out.samplesPerChannel());
    speex_resampler_process_interleaved_int(m_state, src->samples().data(), &inLen, out.samples().data(), &outLen);
    // Whole 10 ms blocks give whole output blocks; zero whatever the filter held back.
    std::fill(out.samples().begin() + std::ptrdiff_t(outLen) * channels, out.samples().end(), int16_t(0));
    return true;
}

bool Resampler::convertByThree(const Frame& mono, Frame& out)
{
    const auto direction =
        mono.sampleRate() > out.sampleRate() ? PolyphaseResampler::Direction::Down : PolyphaseResampler::Direction::Up;
    if (!m_polyphase || m_polyphase->direction() != direction) {
        if (m_state) speex_resampler_destroy(m_state);
        m_state = nullptr;
        m_inRate = m_outRate = m_channels = 0;
        m_polyphase.emplace(direction);
    }
    if (out.channels() == 1) {
        m_polyphase->process(mono.samples(), out.samples());
        return true;
    }
    Frame converted;
    if (!converted.reset(out.sampleRate(), 1)) return false;
    m_polyphase->process(mono.samples(), converted.samples());
    remix(converted.samples(), 1, out.samples(), out.channels());
    return true;
}

} // namespace Media::Audio
