#pragma once
// Media::Audio::Processing::EchoControlFactory: makes the echo control of a processing module
// whenever the module (re)initialises at a processing rate. The module owns the factory.
#include "Media/Audio/Processing/EchoControl.h"

#include <memory>

namespace Media::Audio::Processing {

class EchoControlFactory {
public:
    virtual ~EchoControlFactory() = default;
    virtual std::unique_ptr<EchoControl> create(int sampleRate) = 0;
};

} // namespace Media::Audio::Processing
