#pragma once
// Media::Audio::Processing::EchoCancellerFactory: the factory of this layer's echo cancellers, the
// default echo control of AudioProcessing when its configuration switches the canceller on: at 48 kHz
// a SplitBandEchoCanceller (the filter on the 0-8 kHz band), else an EchoCanceller at the rate.
#include "Media/Audio/Processing/EchoCanceller.h"
#include "Media/Audio/Processing/EchoControlFactory.h"
#include "Media/Audio/Processing/SplitBandEchoCanceller.h"

namespace Media::Audio::Processing {

class EchoCancellerFactory final : public EchoControlFactory {
public:
    std::unique_ptr<EchoControl> create(int sampleRate) override { return make(sampleRate); }

    static std::unique_ptr<EchoControl> make(int sampleRate)
    {
        if (sampleRate == SplitBandEchoCanceller::kSampleRate) return std::make_unique<SplitBandEchoCanceller>();
        return std::make_unique<EchoCanceller>(sampleRate);
    }
};

} // namespace Media::Audio::Processing
