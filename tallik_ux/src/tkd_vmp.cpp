// Exports of the voicemail player.
#include "tkd_api.h"

#include "TKD/ExportGuard.h"
#include "TKD/Handle.h"
#include "TKD/RefOps.h"
#include "TKD/Text.h"
#include "TKD/UxVMPlayer.h"

using TKD::guarded;
using TKD::UxVMPlayer;

namespace {

UxVMPlayer* player(tkd_vmp* handle)
{
    return TKD::objectOrNull<UxVMPlayer>(handle);
}

} // namespace

tkd_vmp* tkd_vmp_request(uint64_t messageId) noexcept
{
    return TKD::handleOf<tkd_vmp>(guarded<void*>(__func__,
                                                 [&]() -> void* { return UxVMPlayer::request(messageId).detach(); }));
}

uint32_t tkd_vmp_release(tkd_vmp* handle) noexcept
{
    return guarded<uint32_t>(__func__, [&] { return handle ? TKD::release(player(handle)) : 0u; });
}

void tkd_vmp_play(tkd_vmp* handle, tkd_string* url) noexcept
{
    guarded<void>(__func__, [&] {
        if (handle) player(handle)->play(TKD::textOf(url));
    });
}

void tkd_vmp_pause(tkd_vmp* handle) noexcept
{
    guarded<void>(__func__, [&] {
        if (handle) player(handle)->pause();
    });
}

void tkd_vmp_seek(tkd_vmp* handle, uint32_t positionMs) noexcept
{
    guarded<void>(__func__, [&] {
        if (handle) player(handle)->seek(positionMs);
    });
}

tkd_vmp_Info tkd_vmp_info(tkd_vmp* handle) noexcept
{
    return guarded<tkd_vmp_Info>(__func__, [&] { return handle ? player(handle)->info() : tkd_vmp_Info{}; });
}

void tkd_vmp_loadTranscript(tkd_vmp* handle, tkd_string* url) noexcept
{
    guarded<void>(__func__, [&] {
        if (handle) player(handle)->loadTranscript(TKD::textOf(url));
    });
}

tkd_EString tkd_vmp_getTranscript(tkd_vmp* handle) noexcept
{
    return guarded<tkd_EString>(__func__, [&] { return handle ? player(handle)->transcript() : tkd_EString{}; });
}

void tkd_vmp_saveAs(uint64_t messageId, tkd_string* targetPath, tkd_string* url) noexcept
{
    guarded<void>(__func__, [&] { UxVMPlayer::request(messageId)->saveAs(TKD::textOf(targetPath), TKD::textOf(url)); });
}
