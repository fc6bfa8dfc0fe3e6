// Exports of the audio player.
#include "tkd_api.h"

#include "TKD/ExportGuard.h"
#include "TKD/Text.h"
#include "TKD/UxAudioPlayer.h"

using TKD::guarded;
using TKD::UxAudioPlayer;

namespace {

UxAudioPlayer* player(void* handle)
{
    return static_cast<UxAudioPlayer*>(handle);
}

} // namespace

void* tkd_ap_create(void* path) noexcept
{
    return guarded<void*>(__func__, [&]() -> void* { return UxAudioPlayer::create(TKD::textOf(path)).detach(); });
}

void tkd_ap_play(void* handle) noexcept
{
    guarded<void>(__func__, [&] {
        if (handle)
            player(handle)->postPlay();
    });
}

void tkd_ap_pause(void* handle) noexcept
{
    guarded<void>(__func__, [&] {
        if (handle)
            player(handle)->postPause();
    });
}

void tkd_ap_setTimeMs(void* handle, uint32_t positionMs) noexcept
{
    guarded<void>(__func__, [&] {
        if (handle)
            player(handle)->postSetTime(positionMs);
    });
}

tkd_ap_Info tkd_ap_info(void* handle) noexcept
{
    return guarded<tkd_ap_Info>(__func__, [&]() -> tkd_ap_Info {
        if (!handle)
            return {};
        UxAudioPlayer* p = player(handle);
        p->updateInfo();
        return tkd_ap_Info{p->state(), p->duration(), p->position()};
    });
}

void tkd_ap_destroy(void* handle) noexcept
{
    guarded<void>(__func__, [&] {
        if (handle)
            UxAudioPlayer::postDestroy(UxAudioPlayer::Ptr::adopt(player(handle)));
    });
}
