/*
 * Converts 10 ms blocks along one of three paths: a plain remix at equal rates, a polyphase filter
 * between 48 and 16 kHz when a side is mono, and speexdsp for the rest. The span form of convert
 * checks the formats, picks the path and remixes where the channel counts differ. Filter history
 * lives in m_state or m_polyphase and carries over from block to block, so blocks must arrive in
 * stream order.
 */
#include "Media/Audio/Resampler.h"

#include <speex/speex_resampler.h>

#include <algorithm>

namespace Media::Audio {

Resampler::~Resampler()
{
    if (m_state) speex_resampler_destroy(m_state);
}

// Channel counts must be 1 or 2, as the last branch takes anything else for mono to stereo. The
// shorter side sets the number of frames.
void Resampler::remix(std::span<const int16_t> in, int inChannels, std::span<int16_t> out, int outChannels)
{
    const size_t frames = std::min(in.size() / size_t(inChannels), out.size() / size_t(outChannels));
    const int16_t* src = in.data();
    int16_t* dst = out.data();
    if (inChannels == outChannels) {
        std::copy_n(src, frames * size_t(outChannels), dst);
    } else if (inChannels == 2) {
        // The sum is made in 32 bits: 30000 + 30000 would overflow int16_t, while its half fits
        // again. Division rounds toward zero.
        for (size_t i = 0; i < frames; ++i) dst[i] = int16_t((int32_t(src[2 * i]) + src[2 * i + 1]) / 2);
    } else {
        for (size_t i = 0; i < frames; ++i) dst[2 * i] = dst[2 * i + 1] = src[i];
    }
}

// SSRC and timestamp are copied first, so out carries them even when the conversion returns false.
bool Resampler::convert(const Frame& in, Frame& out)
{
    out.setSsrc(in.ssrc());
    out.setTimestamp(in.timestamp());
    return convert(in.samples(), in.sampleRate(), in.channels(), out.samples(), out.sampleRate(), out.channels());
}

bool Resampler::convert(std::span<const int16_t> in, int inRate, int inChannels, std::span<int16_t> out, int outRate,
                        int outChannels)
{
    if (!Frame::validFormat(inRate, inChannels) || !Frame::validFormat(outRate, outChannels) ||
        in.size() != Frame::samplesPerChannelAt(inRate) * size_t(inChannels) ||
        out.size() != Frame::samplesPerChannelAt(outRate) * size_t(outChannels))
        return false;
    const bool byThree = (inRate == 48000 && outRate == 16000) || (inRate == 16000 && outRate == 48000);
    // Stereo to stereo fails the one-channel test and goes to speexdsp. The larger block must
    // divide by 24, as the 480 samples of 10 ms at 48 kHz do.
    if (byThree && std::min(inChannels, outChannels) == 1 &&
        std::max(Frame::samplesPerChannelAt(inRate), Frame::samplesPerChannelAt(outRate)) % 24 == 0) {
        if (inChannels == 1) return convertByThree(in, inRate, out, outRate, outChannels);
        Frame mono;
        if (!mono.reset(inRate, 1)) return false;
        remix(in, inChannels, mono.samples(), 1);
        return convertByThree(mono.samples(), inRate, out, outRate, outChannels);
    }
    // Drops the polyphase history, so a later return to that path starts a new filter instead of
    // continuing from old audio.
    m_polyphase.reset();
    if (inRate == outRate) {
        remix(in, inChannels, out, outChannels);
        return true;
    }
    const int channels = outChannels;
    // Declared outside the branch because src may point into it until the filter has run.
    Frame mixed;
    std::span<const int16_t> src = in;
    if (inChannels != channels) {
        if (!mixed.reset(inRate, channels)) return false;
        remix(in, inChannels, mixed.samples(), channels);
        src = mixed.samples();
    }
    // The state is rebuilt only on a change of format; rebuilding it for each block would lose the
    // history and break the signal at block edges.
    if (!m_state || m_inRate != inRate || m_outRate != outRate || m_channels != channels) {
        if (m_state) speex_resampler_destroy(m_state);
        int err = 0;
        m_state = speex_resampler_init(spx_uint32_t(channels), spx_uint32_t(inRate), spx_uint32_t(outRate),
                                       SPEEX_RESAMPLER_QUALITY_VOIP, &err);
        if (!m_state) {
            m_inRate = m_outRate = m_channels = 0;
            return false;
        }
        m_inRate = inRate;
        m_outRate = outRate;
        m_channels = channels;
    }
    // speexdsp counts samples per channel and overwrites both lengths with what it consumed and
    // produced. Stereo 48 to 8 kHz passes 480 and 80.
    spx_uint32_t inLen = spx_uint32_t(src.size() / size_t(channels));
    spx_uint32_t outLen = spx_uint32_t(out.size() / size_t(channels));
    speex_resampler_process_interleaved_int(m_state, src.data(), &inLen, out.data(), &outLen);
    // Whole 10 ms blocks give whole output blocks; zero whatever the filter held back.
    std::fill(out.begin() + std::ptrdiff_t(outLen) * channels, out.end(), int16_t(0));
    return true;
}

bool Resampler::convertByThree(std::span<const int16_t> mono, int inRate, std::span<int16_t> out, int outRate,
                               int outChannels)
{
    const auto direction = inRate > outRate ? PolyphaseResampler::Direction::Down : PolyphaseResampler::Direction::Up;
    // Frees the speexdsp state when the polyphase filter starts or turns round. The pointer must
    // be cleared, or the destructor would free it again.
    if (!m_polyphase || m_polyphase->direction() != direction) {
        if (m_state) speex_resampler_destroy(m_state);
        m_state = nullptr;
        m_inRate = m_outRate = m_channels = 0;
        m_polyphase.emplace(direction);
    }
    if (outChannels == 1) {
        m_polyphase->process(mono, out);
        return true;
    }
    Frame converted;
    if (!converted.reset(outRate, 1)) return false;
    m_polyphase->process(mono, converted.samples());
    remix(converted.samples(), 1, out, outChannels);
    return true;
}

} // namespace Media::Audio
