#include "VoE/VoiceEngineFactory.h"

#include "VoE/AudioFacadeFactory.h"
#include "VoE/Channel.h"
#include "VoE/Engine.h"

namespace qv::VoE {

std::vector<MediaCodec> VoiceEngineFactory::codecs() const
{
    auto engine = Engine::sharedInstance();
    if (!engine || !engine->isStarted()) return m_previous->codecs();
    std::vector<MediaCodec> out;
    for (const Codec& c : engine->getCodecs())
        out.push_back(MediaCodec{c.payloadType, c.clockRate, c.name, c.channels});
    return out;
}

MediaEngine::Ptr VoiceEngineFactory::createVoiceChannel(ASIO::EventLoop& loop)
{
    auto engine = Engine::sharedInstance();
    if (!engine) return m_previous->createVoiceChannel(loop);
    return engine->createChannel();
}

MediaEngine::Ptr VoiceEngineFactory::createVideoChannel(ASIO::EventLoop& loop)
{
    return m_previous->createVideoChannel(loop);
}

void VoiceEngineFactory::install(std::function<void()>& startEngines, std::function<void()>& stopEngines)
{
    auto start = startEngines;
    auto stop = stopEngines;
    startEngines = [start] {
        Engine::createInstance();
        MediaEngineFactory::install(std::make_shared<VoiceEngineFactory>());
        AudioFacadeFactory::installOver();
        if (start) start();
    };
    stopEngines = [stop] {
        if (stop) stop();
        Engine::destroyInstance();
    };
}

} // namespace qv::VoE
