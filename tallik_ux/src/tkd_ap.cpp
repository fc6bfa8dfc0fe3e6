// Exports of the audio player.
#include "tkd_api.h"

#include "TKD/ExportGuard.h"
#include "TKD/Handle.h"
#include "TKD/Text.h"
#include "TKD/UxAudioPlayer.h"

using TKD::guarded;
using TKD::UxAudioPlayer;

namespace {

UxAudioPlayer* player(tkd_ap* handle)
{
    return TKD::objectOrNull<UxAudioPlayer>(handle);
}

} // namespace

tkd_ap* tkd_ap_create(tkd_string* path) noexcept
{
    return TKD::handleOf<tkd_ap>(guarded<void*>(__func__, [&]() -> void* {
        return UxAudioPlayer::create(TKD::textOf(path)).detach();
    }));
}

void tkd_ap_play(tkd_ap* handle) noexcept
{
    guarded<void>(__func__, [&] {
        if (handle) player(handle)->postPlay();
    });
}

void tkd_ap_pause(tkd_ap* handle) noexcept
{
    guarded<void>(__func__, [&] {
        if (handle) player(handle)->postPause();
    });
}

void tkd_ap_setTimeMs(tkd_ap* handle, uint32_t positionMs) noexcept
{
    guarded<void>(__func__, [&] {
        if (handle) player(handle)->postSetTime(positionMs);
    });
}

tkd_ap_Info tkd_ap_info(tkd_ap* handle) noexcept
{
    return guarded<tkd_ap_Info>(__func__, [&]() -> tkd_ap_Info {
        if (!handle) return {};
        UxAudioPlayer* p = player(handle);
        p->updateInfo();
        return tkd_ap_Info{p->state(), p->duration(), p->position()};
    });
}

void tkd_ap_destroy(tkd_ap* handle) noexcept
{
    guarded<void>(__func__, [&] {
        if (handle) UxAudioPlayer::postDestroy(UxAudioPlayer::Ptr::adopt(player(handle)));
    });
}
