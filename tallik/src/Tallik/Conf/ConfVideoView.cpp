/*
 * Passes calls to the native view through the context's csb table and turns its records into Qt
 * and C++ values. Everything hangs on m_handle: create fills it, destroy clears it, and the
 * readers check it, directly or through slotsCount, before they call native code. Replacing a view
 * takes destroy and then create.
 */
#include "Tallik/Conf/ConfVideoView.h"

#include "TKD/UiContext.h"

namespace Tallik::Conf {

void ConfVideoView::create(tkd_csb* session)
{
    if (m_handle) {
        m_ctx.log.panic(QStringLiteral("Vide view %1 already created").arg(quintptr(m_handle), 0, 16));
        return;
    }
    m_handle = m_ctx.csb.cvv_create(session);
}

void ConfVideoView::destroy()
{
    if (!m_handle) {
        m_ctx.log.warning("TkdVideoView already destroed");
        return;
    }
    m_ctx.csb.cvv_destroy(m_handle);
    m_handle = nullptr;
}

bool ConfVideoView::refresh()
{
    if (!m_handle) {
        m_ctx.log.panic("Failed refresh nil vide viewer");
        return false;
    }
    return m_ctx.csb.cvv_refresh(m_handle) != 0;
}

int32_t ConfVideoView::slotsCount() const
{
    return m_handle ? m_ctx.csb.cvv_slotsCount(m_handle) : 0;
}

std::vector<VideoSlotInfo> ConfVideoView::slotsInfo() const
{
    std::vector<VideoSlotInfo> out;
    // A nil view counts 0 slots, so the loop never passes a null handle on.
    for (int32_t i = 0, n = slotsCount(); i < n; ++i)
        out.push_back(VideoSlotInfo::create(m_ctx.csb.cvv_slotsInfo(m_handle, static_cast<uint32_t>(i))));
    return out;
}

std::optional<VideoSlotInfo> ConfVideoView::asSlotInfo() const
{
    if (slotsCount() < 1) return std::nullopt;
    return VideoSlotInfo::create(m_ctx.csb.cvv_slotsInfo(m_handle, 0));
}

VideoSlotInfo ConfVideoView::ssSlotInfo() const
{
    return m_handle ? VideoSlotInfo::create(m_ctx.csb.cvv_ssSlotInfo(m_handle)) : VideoSlotInfo{};
}

QRectF ConfVideoView::ssVisibleRect() const
{
    if (!m_handle) return {};
    const tkd_cvv_Rect r = m_ctx.csb.cvv_ssVisibleRect(m_handle);
    // Built from two corner points: x 10 and width 100 give left 10 and right 110.
    return QRectF(QPointF(r.x, r.y), QPointF(double(r.x) + r.width, double(r.y) + r.height));
}

} // namespace Tallik::Conf
