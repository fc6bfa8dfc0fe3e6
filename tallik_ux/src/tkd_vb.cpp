// Exports of the virtual-background plug-in loader.
#include "tkd_api.h"

#include "TKD/ExportGuard.h"
#include "TKD/Text.h"
#include "TKD/VirtualBackgroundLoader.h"

using TKD::guarded;
using TKD::VirtualBackgroundLoader;

namespace {

VirtualBackgroundLoader* loader()
{
    return VirtualBackgroundLoader::instance();
}

} // namespace

void tkd_vbl_startLoad(void) noexcept
{
    guarded<void>(__func__, [] {
        if (VirtualBackgroundLoader* l = loader()) l->postStart(false);
    });
}

void tkd_vbl_cancelLoading(void) noexcept
{
    guarded<void>(__func__, [] {
        if (VirtualBackgroundLoader* l = loader()) l->postCancel();
    });
}

int32_t tkd_vbl_isLoading(void) noexcept
{
    return guarded<int32_t>(__func__, [] { return loader() && loader()->isLoading() ? 1 : 0; });
}

int32_t tkd_vbl_isLoadingTillSuccess(void) noexcept
{
    return guarded<int32_t>(__func__, [] { return loader() && loader()->isLoadingTillSuccess() ? 1 : 0; });
}

int32_t tkd_vbl_isPluginValid(void) noexcept
{
    return guarded<int32_t>(__func__, [] { return loader() && loader()->isPluginValid() ? 1 : 0; });
}

tkd_EString tkd_vbl_pluginsDir(void) noexcept
{
    return guarded<tkd_EString>(__func__, [] { return loader() ? TKD::view(loader()->pluginsDir()) : tkd_EString{}; });
}

int32_t tkd_vbl_progress(void) noexcept
{
    return guarded<int32_t>(__func__, [] { return loader() ? loader()->progress() : 0; });
}

int32_t tkd_vbl_state(void) noexcept
{
    return guarded<int32_t>(__func__, [] { return loader() ? loader()->state() : 0; });
}
