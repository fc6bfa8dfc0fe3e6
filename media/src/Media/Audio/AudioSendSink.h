#pragma once
// Media::Audio::AudioSendSink: takes each processed 10 ms capture frame; an audio send stream is
// one. Called on the device's capture thread; registered with AudioState by its owner.
#include "Media/Audio/Frame.h"

namespace Media::Audio {

class AudioSendSink {
public:
    virtual ~AudioSendSink() = default;
    virtual void sendAudioData(const Frame& frame) = 0;
};

} // namespace Media::Audio
