// Exports of the voicemail player.
#include "tkd_api.h"

#include "TKD/ExportGuard.h"
#include "TKD/RefOps.h"
#include "TKD/Text.h"
#include "TKD/UxVMPlayer.h"

using TKD::guarded;
using TKD::UxVMPlayer;

namespace {

UxVMPlayer* player(void* handle)
{
    return static_cast<UxVMPlayer*>(handle);
}

} // namespace

void* tkd_vmp_request(uint64_t messageId) noexcept
{
    return guarded<void*>(__func__, [&]() -> void* { return UxVMPlayer::request(messageId).detach(); });
}

uint32_t tkd_vmp_release(void* handle) noexcept
{
    return guarded<uint32_t>(__func__, [&] { return handle ? TKD::release(player(handle)) : 0u; });
}

void tkd_vmp_play(void* handle, void* url) noexcept
{
    guarded<void>(__func__, [&] {
        if (handle)
            player(handle)->play(TKD::textOf(url));
    });
}

void tkd_vmp_pause(void* handle) noexcept
{
    guarded<void>(__func__, [&] {
        if (handle)
            player(handle)->pause();
    });
}

void tkd_vmp_seek(void* handle, uint32_t positionMs) noexcept
{
    guarded<void>(__func__, [&] {
        if (handle)
            player(handle)->seek(positionMs);
    });
}

tkd_vmp_Info tkd_vmp_info(void* handle) noexcept
{
    return guarded<tkd_vmp_Info>(__func__, [&] { return handle ? player(handle)->info() : tkd_vmp_Info{}; });
}

void tkd_vmp_loadTranscript(void* handle, void* url) noexcept
{
    guarded<void>(__func__, [&] {
        if (handle)
            player(handle)->loadTranscript(TKD::textOf(url));
    });
}

tkd_EString tkd_vmp_getTranscript(void* handle) noexcept
{
    return guarded<tkd_EString>(__func__, [&] { return handle ? player(handle)->transcript() : tkd_EString{}; });
}

void tkd_vmp_saveAs(uint64_t messageId, void* targetPath, void* url) noexcept
{
    guarded<void>(__func__, [&] { UxVMPlayer::request(messageId)->saveAs(TKD::textOf(targetPath), TKD::textOf(url)); });
}
