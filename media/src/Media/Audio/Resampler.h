#pragma once
// Media::Audio::Resampler: converts a continuous stream of frames to another rate and channel
// count (remix, then speexdsp resampling; 48 <-> 16 kHz with one channel on either side through
// the polyphase filter, the channel added after it). Keeps filter state between frames, so one
// resampler serves one stream; a change of input or output format starts a new filter. One thread
// at a time.
#include "Media/Audio/Frame.h"
#include "Media/Audio/PolyphaseResampler.h"

#include <optional>

struct SpeexResamplerState_;

namespace Media::Audio {

class Resampler {
public:
    Resampler() = default;
    Resampler(const Resampler&) = delete;
    Resampler& operator=(const Resampler&) = delete;
    ~Resampler();

    // Fills out (its format already set) with in converted to out's rate and channel count;
    // SSRC and timestamp are copied. False when the filter cannot be made.
    [[nodiscard]] bool convert(const Frame& in, Frame& out);
    // The same for 10 ms of interleaved samples at each side's format, written straight into out
    // (at the same rate and channel count the one copy). False for a format or size that is not
    // 10 ms of a valid format, or when the filter cannot be made.
    [[nodiscard]] bool convert(std::span<const int16_t> in, int inRate, int inChannels, std::span<int16_t> out,
                               int outRate, int outChannels);

    // Up- or down-mixes interleaved samples between one and two channels.
    static void remix(std::span<const int16_t> in, int inChannels, std::span<int16_t> out, int outChannels);

private:
    bool convertByThree(std::span<const int16_t> mono, int inRate, std::span<int16_t> out, int outRate,
                        int outChannels);

    SpeexResamplerState_* m_state = nullptr;
    std::optional<PolyphaseResampler> m_polyphase;
    int m_inRate = 0;
    int m_outRate = 0;
    int m_channels = 0;
};

} // namespace Media::Audio
