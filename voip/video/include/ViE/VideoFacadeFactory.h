#pragma once
// qv::ViE::VideoFacadeFactory: the video engine's facade factory, installed while the engine runs.
// It makes each session's qv::VideoEngine and leaves the audio and screen-sharing facades to the
// factory that was installed before it (kept as the next one), so the engines install theirs in
// any order. uninstall puts the next one back when this one is still the installed factory.
#include "FacadeFactory.h"

#include <memory>

namespace qv::ViE {

class VideoFacadeFactory final : public FacadeFactory {
public:
    explicit VideoFacadeFactory(std::shared_ptr<FacadeFactory> next) : m_next(std::move(next)) {}

    std::shared_ptr<AudioFacade> createAudio(const std::shared_ptr<VoIPSession>& session) override;
    std::shared_ptr<VideoFacade> createVideo(const std::shared_ptr<VoIPSession>& session) override;
    std::shared_ptr<ScreenFacade> createScreen(const std::shared_ptr<VoIPSession>& session) override;

    static void install();
    static void uninstall();

private:
    std::shared_ptr<FacadeFactory> m_next;
};

} // namespace qv::ViE
