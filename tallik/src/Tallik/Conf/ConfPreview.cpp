/*
 * Passes each operation on to the native preview while a handle is held. Without one, refresh()
 * returns false, info() is a default VideoSlotInfo and the rest does nothing, so destroy() can run
 * again from the destructor.
 */
#include "Tallik/Conf/ConfPreview.h"

#include "TKD/UiContext.h"

namespace Tallik::Conf {

std::unique_ptr<ConfPreview> ConfPreview::create(TKD::UiContext& ctx)
{
    return std::make_unique<ConfPreview>(ctx, ctx.csb.vpc_create(static_cast<uint32_t>(ctx.windowId())));
}

bool ConfPreview::refresh()
{
    return m_handle && m_ctx.csb.vpc_refresh(m_handle) != 0;
}

VideoSlotInfo ConfPreview::info() const
{
    return m_handle ? VideoSlotInfo::create(m_ctx.csb.vpc_info(m_handle)) : VideoSlotInfo{};
}

void ConfPreview::attachToCall(uint32_t callId)
{
    if (m_handle) m_ctx.csb.vpc_attachToCall(m_handle, callId);
}

void ConfPreview::destroy()
{
    if (!m_handle) return;
    m_ctx.csb.vpc_destroy(m_handle);
    m_handle = nullptr;
}

} // namespace Tallik::Conf
