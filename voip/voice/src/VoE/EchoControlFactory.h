#pragma once
// qv::VoE::EchoControlFactory: the echo-control factory of a voice channel's processing module.
// Its EchoControl makes the canceller on first use at 16 kHz or more (the media layer's MDF
// canceller stands in for the newer canceller the library lacks); below 16 kHz audio passes
// unchanged and the metrics are 0. The channel's echo-control switch holds for every control it
// makes (none without a channel: always on).
#include "Media/Audio/Processing/EchoControlFactory.h"

#include <atomic>
#include <memory>

namespace qv::VoE {

class Channel;

class EchoControlFactory final : public Media::Audio::Processing::EchoControlFactory {
public:
    explicit EchoControlFactory(Channel* channel);
    ~EchoControlFactory() override;
    std::unique_ptr<Media::Audio::Processing::EchoControl> create(int sampleRate) override;

private:
    Channel* m_channel;
    std::shared_ptr<const std::atomic<bool>> m_on;
};

} // namespace qv::VoE
