#pragma once
// Media::Audio::Processing::CustomProcessing: a step that AudioProcessing runs on every capture
// block after its own processing (e.g. an outside noise suppressor). Called on the capture thread;
// the processing module owns it.
#include "Media/Audio/Processing/AudioBuffer.h"

#include <string>

namespace Media::Audio::Processing {

class CustomProcessing {
public:
    virtual ~CustomProcessing() = default;
    virtual void initialize(int sampleRate, int channels) = 0;
    virtual void process(AudioBuffer& audio) = 0;
    virtual std::string toString() const = 0;
};

} // namespace Media::Audio::Processing
