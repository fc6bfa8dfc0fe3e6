#pragma once
// Media::Audio::AudioSendSink: takes each processed 10 ms capture frame; an audio send stream is
// one. Called on the device's capture thread; registered with AudioState by its owner. Capture is
// processed at the highest rate any sink asks for (at most the device's), so a wide-band encoder
// does not pay for echo control at 48 kHz.
#include "Media/Audio/Frame.h"

namespace Media::Audio {

class AudioSendSink {
public:
    virtual ~AudioSendSink() = default;
    virtual void sendAudioData(const Frame& frame) = 0;
    // The rate the sink encodes at; 0 takes frames at the capture rate.
    virtual int sendSampleRate() const { return 0; }
};

} // namespace Media::Audio
