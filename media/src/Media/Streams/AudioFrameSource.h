#pragma once
// Media::Streams::AudioFrameSource: what the mixer pulls every 10 ms: one frame at the rate it asks
// for, the source's SSRC and the rate it would rather give. Called on the render thread.

#include "Media/Streams/AudioFrame.h"

#include <cstdint>

namespace Media::Streams {

class AudioFrameSource {
public:
    enum class AudioFrameInfo { kNormal, kMuted, kError };

    virtual ~AudioFrameSource() = default;
    // Fills frame with 10 ms at sample_rate_hz; kMuted when the frame is silence the mixer may skip.
    virtual AudioFrameInfo GetAudioFrameWithInfo(int sample_rate_hz, AudioFrame* frame) = 0;
    virtual uint32_t Ssrc() const = 0;
    virtual int PreferredSampleRate() const = 0;
};

}  // namespace Media::Streams
