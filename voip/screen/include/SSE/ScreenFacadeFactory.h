#pragma once
// qv::SSE::ScreenFacadeFactory: the screen-sharing engine's facade factory: each session's
// screen-sharing facade is a qv::SSE::SessionScreen over the session's border-controller record,
// on the given setup (empty: the VoIP service loop and the process-wide session manager and codec
// thread). An engine that cannot be made (no service loop) is logged and the session has none.
// The audio and video facades come from the factory installed before (the next one); uninstall
// puts it back when this one is still the installed factory.
#include "FacadeFactory.h"
#include "SSE/EngineSetup.h"

#include <memory>

namespace qv::SSE {

class ScreenFacadeFactory final : public FacadeFactory {
public:
    ScreenFacadeFactory(std::shared_ptr<FacadeFactory> next, EngineSetup setup)
        : m_next(std::move(next)), m_setup(std::move(setup))
    {}

    std::shared_ptr<AudioFacade> createAudio(const std::shared_ptr<VoIPSession>& session) override;
    std::shared_ptr<VideoFacade> createVideo(const std::shared_ptr<VoIPSession>& session) override;
    std::shared_ptr<ScreenFacade> createScreen(const std::shared_ptr<VoIPSession>& session) override;

    // Over the installed factory; once (a second install while this one is installed does nothing).
    static void install(const EngineSetup& setup = {});
    static void uninstall();

private:
    std::shared_ptr<FacadeFactory> m_next;
    EngineSetup m_setup;
};

} // namespace qv::SSE
