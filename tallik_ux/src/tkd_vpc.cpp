// Exports of the camera previews: made for a window, refreshed and read on its UI thread, attached
// to a call and destroyed there; the engine work is posted to the engine thread. A null handle is
// logged and answered with the zero record.
#include "tkd_api.h"

#include "TKD/ExportGuard.h"
#include "TKD/Handle.h"
#include "TKD/UxVideoPreview.h"

using TKD::guarded;
using TKD::UxVideoPreview;

namespace {

UxVideoPreview& preview(tkd_vpc* h)
{
    return TKD::objectOf<UxVideoPreview>(h, "video preview");
}

} // namespace

tkd_vpc* tkd_vpc_create(uint32_t windowId) noexcept
{
    return TKD::handleOf<tkd_vpc>(guarded<void*>(__func__, [&]() -> void* {
        UxVideoPreview::Ptr p = UxVideoPreview::make(windowId);
        p->create();
        return p.detach();
    }));
}

void tkd_vpc_destroy(tkd_vpc* h) noexcept
{
    guarded<void>(__func__, [&] {
        UxVideoPreview& p = preview(h);
        p.destroy();
        p.release();
    });
}

void tkd_vpc_attachToCall(tkd_vpc* h, uint32_t sessionNumber) noexcept
{
    guarded<void>(__func__, [&] { preview(h).postAttachToCall(sessionNumber); });
}

int32_t tkd_vpc_refresh(tkd_vpc* h) noexcept
{
    return guarded<int32_t>(__func__, [&] { return preview(h).refresh() ? 1 : 0; });
}

tkd_cvv_SlotInfo tkd_vpc_info(tkd_vpc* h) noexcept
{
    return guarded<tkd_cvv_SlotInfo>(__func__, [&] {
        UxVideoPreview& p = preview(h);
        return tkd_cvv_SlotInfo{p.reportedTextureId(), 0, p.reportedWidth(), p.reportedHeight(), 0};
    });
}

int32_t tkd_vpc_effectFailed(tkd_vpc* h) noexcept
{
    return guarded<int32_t>(__func__, [&] { return preview(h).effectFailed() ? 1 : 0; });
}
