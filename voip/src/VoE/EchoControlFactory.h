#pragma once
// qv::VoE::EchoControlFactory: the echo-control factory of a voice channel's processing module.
// Its EchoControl makes the canceller on first use at 16 kHz or more (the media layer's MDF
// canceller stands in for the newer canceller the library lacks); below 16 kHz audio passes
// unchanged and the metrics are 0.
#include "Media/Audio/Processing/EchoControlFactory.h"

namespace qv::VoE {

class Channel;

class EchoControlFactory final : public Media::Audio::Processing::EchoControlFactory {
public:
    explicit EchoControlFactory(Channel* channel);
    ~EchoControlFactory() override;
    std::unique_ptr<Media::Audio::Processing::EchoControl> create(int sampleRate) override;

private:
    Channel* m_channel;
};

} // namespace qv::VoE
