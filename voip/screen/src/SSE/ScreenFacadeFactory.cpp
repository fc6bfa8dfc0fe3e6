/*
 * Puts a factory in front of the installed one that makes the screen facade itself and passes
 * audio and video on to the next, or returns null without one.
 */
#include "SSE/ScreenFacadeFactory.h"

#include "AudioFacade.h"
#include "Log/Log.h"
#include "SSE/SessionScreen.h"
#include "VideoFacade.h"

#include <exception>

namespace qv::SSE {

std::shared_ptr<AudioFacade> ScreenFacadeFactory::createAudio(const std::shared_ptr<VoIPSession>& session)
{
    return m_next ? m_next->createAudio(session) : nullptr;
}

std::shared_ptr<VideoFacade> ScreenFacadeFactory::createVideo(const std::shared_ptr<VoIPSession>& session)
{
    return m_next ? m_next->createVideo(session) : nullptr;
}

std::shared_ptr<ScreenFacade> ScreenFacadeFactory::createScreen(const std::shared_ptr<VoIPSession>& session)
{
    try {
        return std::make_shared<SessionScreen>(FacadeFactory::sbcOf(session), m_setup);
    } catch (const std::exception& e) {
        // A failing engine costs the session only its screen sharing: the caller gets null instead
        // of an exception.
        LOG_FLT("SSE: no screen-sharing engine for the session: %s", e.what());
    }
    return nullptr;
}

void ScreenFacadeFactory::install(const EngineSetup& setup)
{
    auto current = FacadeFactory::current();
    // A second install changes nothing, so the first setup stays in force.
    if (std::dynamic_pointer_cast<ScreenFacadeFactory>(current)) return;
    FacadeFactory::install(std::make_shared<ScreenFacadeFactory>(std::move(current), setup));
}

void ScreenFacadeFactory::uninstall()
{
    // Acts only while this factory is the current one, then puts back the one it wrapped.
    auto ours = std::dynamic_pointer_cast<ScreenFacadeFactory>(FacadeFactory::current());
    if (ours) FacadeFactory::install(ours->m_next);
}

} // namespace qv::SSE
