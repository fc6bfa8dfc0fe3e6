#include "TKD/UxAudioPlayer.h"
#include "TKD/PostMain.h"

#include "Log/Log.h"
#include "TKD/AudioPlayerHost.h"
#include "TKE/Application.h"

namespace TKD {

UxAudioPlayer::UxAudioPlayer(std::string path) : m_path(std::move(path)) {}

UxAudioPlayer::~UxAudioPlayer() = default;

UxAudioPlayer::Ptr UxAudioPlayer::create(const std::string& path)
{
    auto* host = dynamic_cast<AudioPlayerHost*>(TKE::Application::instance());
    if (!host) {
        LOG_PNC("TKD::UxApplication::createAudioPlayer - not implemented");
        return nullptr;
    }
    return host->createAudioPlayer(path);
}

void UxAudioPlayer::postPlay()
{
    Ptr self(this);
    postMain([self] {
        if (TKE::Application::isRunning()) self->main_play();
    });
}

void UxAudioPlayer::postPause()
{
    Ptr self(this);
    postMain([self] {
        if (TKE::Application::isRunning()) self->main_pause();
    });
}

void UxAudioPlayer::postSetTime(uint32_t ms)
{
    Ptr self(this);
    postMain([self, ms] {
        if (TKE::Application::isRunning()) self->main_setCurrentTimeMs(ms);
    });
}

void UxAudioPlayer::postDestroy(Ptr player)
{
    if (!player) return;
    postMain([player]() mutable {
        player->main_destroy();
        player = nullptr;
    });
}

void UxAudioPlayer::setState(int32_t s)
{
    LOG_MA1("TKD::UxAudioPlayer[%p]::setState %u", static_cast<void*>(this), static_cast<uint32_t>(s));
    m_state.exchange(s, std::memory_order_acq_rel);
}

} // namespace TKD
