/*
 * Forwards each call to the native preview only while the handle is set; destroy clears it, so the
 * destructor after an explicit destroy does nothing.
 */
#include "TKD/TkdVideoPreview.h"

#include "TKD/UiContext.h"

namespace TKD {

std::unique_ptr<TkdVideoPreview> TkdVideoPreview::create(UiContext& ctx)
{
    return std::make_unique<TkdVideoPreview>(ctx, ctx.csb.vpc_create(static_cast<uint32_t>(ctx.windowId())));
}

bool TkdVideoPreview::refresh()
{
    // False means either no handle or a zero answer from the native refresh.
    return m_handle && m_ctx.csb.vpc_refresh(m_handle) != 0;
}

TkdVideoSlotInfo TkdVideoPreview::info() const
{
    return m_handle ? TkdVideoSlotInfo::create(m_ctx.csb.vpc_info(m_handle)) : TkdVideoSlotInfo::dummy();
}

void TkdVideoPreview::attachToCall(uint32_t callSessionNumber)
{
    if (m_handle) m_ctx.csb.vpc_attachToCall(m_handle, callSessionNumber);
}

void TkdVideoPreview::destroy()
{
    if (!m_handle) return;
    m_ctx.csb.vpc_destroy(m_handle);
    m_handle = nullptr;
}

} // namespace TKD
