/*
 * Makes video facades itself and leaves audio and screen facades to the factory it was installed
 * over, giving null without one. Installing wraps the current factory and uninstalling puts the
 * wrapped one back.
 */
#include "ViE/VideoFacadeFactory.h"

#include "AudioFacade.h"
#include "ScreenFacade.h"
#include "ViE/VideoEngine.h"

namespace qv::ViE {

std::shared_ptr<AudioFacade> VideoFacadeFactory::createAudio(const std::shared_ptr<VoIPSession>& session)
{
    return m_next ? m_next->createAudio(session) : nullptr;
}

std::shared_ptr<VideoFacade> VideoFacadeFactory::createVideo(const std::shared_ptr<VoIPSession>& session)
{
    return std::make_shared<VideoEngine>(session);
}

std::shared_ptr<ScreenFacade> VideoFacadeFactory::createScreen(const std::shared_ptr<VoIPSession>& session)
{
    return m_next ? m_next->createScreen(session) : nullptr;
}

void VideoFacadeFactory::install()
{
    auto current = FacadeFactory::current();
    // A second install would only wrap ours in itself.
    if (std::dynamic_pointer_cast<VideoFacadeFactory>(current)) return;
    FacadeFactory::install(std::make_shared<VideoFacadeFactory>(std::move(current)));
}

void VideoFacadeFactory::uninstall()
{
    auto ours = std::dynamic_pointer_cast<VideoFacadeFactory>(FacadeFactory::current());
    // Does nothing unless ours is the current factory.
    if (ours) FacadeFactory::install(ours->m_next);
}

} // namespace qv::ViE
