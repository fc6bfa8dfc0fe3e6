#pragma once
// Media::Audio::Processing::AudioProcessingBuilder: collects the optional capture post-processing and
// echo-control factory of an AudioProcessing, then makes it. create() hands both to the module.
#include "Media/Audio/Processing/AudioProcessing.h"

namespace Media::Audio::Processing {

class AudioProcessingBuilder {
public:
    AudioProcessingBuilder& setCapturePostProcessing(std::unique_ptr<CustomProcessing> step);
    AudioProcessingBuilder& setEchoControlFactory(std::unique_ptr<EchoControlFactory> factory);
    // A module with the default configuration (every switch off but the residual echo detector).
    RefObj::Ptr<AudioProcessing> create();

private:
    std::unique_ptr<CustomProcessing> m_postProcessing;
    std::unique_ptr<EchoControlFactory> m_echoControlFactory;
};

} // namespace Media::Audio::Processing
