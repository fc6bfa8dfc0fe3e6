#pragma once
// Media::Audio::Processing::EchoCancellerFactory: the factory of this layer's EchoCanceller; the
// default echo control of AudioProcessing when its configuration switches the canceller on.
#include "Media/Audio/Processing/EchoCanceller.h"
#include "Media/Audio/Processing/EchoControlFactory.h"

namespace Media::Audio::Processing {

class EchoCancellerFactory final : public EchoControlFactory {
public:
    std::unique_ptr<EchoControl> create(int sampleRate) override { return std::make_unique<EchoCanceller>(sampleRate); }
};

} // namespace Media::Audio::Processing
