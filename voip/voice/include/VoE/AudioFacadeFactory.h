#pragma once
// qv::VoE::AudioFacadeFactory: the facade factory whose audio facades are the voice engine's
// qv::AudioEngine, one per session; video and screen-sharing facades come from the factory it
// was installed over. installOver puts one in place unless one is already.
#include "FacadeFactory.h"

namespace qv::VoE {

class AudioFacadeFactory : public FacadeFactory {
public:
    explicit AudioFacadeFactory(std::shared_ptr<FacadeFactory> previous) : m_previous(std::move(previous)) {}

    std::shared_ptr<AudioFacade> createAudio(const std::shared_ptr<VoIPSession>& session) override;
    std::shared_ptr<VideoFacade> createVideo(const std::shared_ptr<VoIPSession>& session) override;
    std::shared_ptr<ScreenFacade> createScreen(const std::shared_ptr<VoIPSession>& session) override;

    static void installOver();

private:
    std::shared_ptr<FacadeFactory> m_previous;
};

} // namespace qv::VoE
