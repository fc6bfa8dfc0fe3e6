/*
 * Supplies the engine for voice sessions and passes video and screen requests to the factory it
 * was installed over, answering null when there was none.
 */
#include "VoE/AudioFacadeFactory.h"

#include "VoE/AudioEngine.h"

namespace qv::VoE {

std::shared_ptr<AudioFacade> AudioFacadeFactory::createAudio(const std::shared_ptr<VoIPSession>& session)
{
    return std::make_shared<AudioEngine>(session);
}

std::shared_ptr<VideoFacade> AudioFacadeFactory::createVideo(const std::shared_ptr<VoIPSession>& session)
{
    return m_previous ? m_previous->createVideo(session) : nullptr;
}

std::shared_ptr<ScreenFacade> AudioFacadeFactory::createScreen(const std::shared_ptr<VoIPSession>& session)
{
    return m_previous ? m_previous->createScreen(session) : nullptr;
}

void AudioFacadeFactory::installOver()
{
    // Checking the type first keeps a repeated call from stacking one audio factory on another.
    auto current = FacadeFactory::current();
    if (std::dynamic_pointer_cast<AudioFacadeFactory>(current)) return;
    FacadeFactory::install(std::make_shared<AudioFacadeFactory>(std::move(current)));
}

} // namespace qv::VoE
