#pragma once
// qv::VoE::VoiceEngineFactory: the media-engine factory whose voice channels (media type 1) are
// the voice engine's, with the engine's codec list. install() starts the voice engine with the
// VoIP service and stops it with it, and puts this factory and the audio facade factory in place.
#include "MediaEngineFactory.h"

#include <functional>

namespace qv::VoE {

class VoiceEngineFactory : public MediaEngineFactory {
public:
    std::vector<MediaCodec> codecs() const override;
    MediaEngine::Ptr createVoiceChannel(ASIO::EventLoop& loop) override;
    MediaEngine::Ptr createVideoChannel(ASIO::EventLoop& loop) override;

    // Chains the service's media-engine start and stop hooks with the voice engine's.
    static void install(std::function<void()>& startEngines, std::function<void()>& stopEngines);

private:
    std::shared_ptr<MediaEngineFactory> m_previous = MediaEngineFactory::current();
};

} // namespace qv::VoE
