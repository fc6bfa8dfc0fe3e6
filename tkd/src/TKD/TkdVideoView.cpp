/*
 * Owns one native video viewer through a single handle and converts what it reports into the UI's
 * own types. Every read goes to the native side again, except the cursor shape, whose decoded form
 * is kept until the native shape changes. The destructor frees a viewer that destroy has not
 * already released.
 */
#include "TKD/TkdVideoView.h"

#include "TKD/UiContext.h"

namespace TKD {

namespace {

QString addr(const void* p)
{
    return QString("0x%1").arg(reinterpret_cast<quintptr>(p), 0, 16);
}

} // namespace

TkdVideoView::~TkdVideoView()
{
    if (m_handle) m_ctx.csb.cvv_destroy(m_handle);
}

void TkdVideoView::create()
{
    if (m_handle) {
        // The existing viewer is kept, so a handle already given out by handle() stays the current
        // one.
        m_ctx.log.panic("Vide view " + addr(m_handle) + " already created");
        return;
    }
    m_handle = m_ctx.csb.cvv_create(m_ctx.channel.window());
}

bool TkdVideoView::refresh()
{
    if (!m_handle) {
        m_ctx.log.panic("Failed refresh nil vide viewer");
        return false;
    }
    return m_ctx.csb.cvv_refresh(m_handle) != 0;
}

void TkdVideoView::destroy()
{
    if (!m_handle) {
        m_ctx.log.warning("TkdVideoView already destroed");
        return;
    }
    m_ctx.csb.cvv_destroy(m_handle);
    m_handle = nullptr;
    // Drops the cache key with the viewer: a later viewer could place a different shape at the
    // same address.
    m_cursorData = nullptr;
    m_cursorSize = 0;
    m_cursor = TkdCursorInfo::dummy();
}

int TkdVideoView::slotsCount() const
{
    return m_handle ? m_ctx.csb.cvv_slotsCount(m_handle) : 0;
}

std::vector<TkdVideoSlotInfo> TkdVideoView::slotsInfo() const
{
    std::vector<TkdVideoSlotInfo> out;
    const int count = slotsCount();
    for (int i = 0; i < count; ++i)
        out.push_back(TkdVideoSlotInfo::create(m_ctx.csb.cvv_slotsInfo(m_handle, static_cast<uint32_t>(i))));
    return out;
}

std::optional<TkdVideoSlotInfo> TkdVideoView::asSlotInfo() const
{
    // slotsCount answers 0 without a handle, so this test also covers a nil viewer.
    if (slotsCount() <= 0) return std::nullopt;
    return TkdVideoSlotInfo::create(m_ctx.csb.cvv_slotsInfo(m_handle, 0));
}

TkdVideoSlotInfo TkdVideoView::ssSlotInfo() const
{
    return m_handle ? TkdVideoSlotInfo::create(m_ctx.csb.cvv_ssSlotInfo(m_handle)) : TkdVideoSlotInfo::dummy();
}

QRectF TkdVideoView::ssVisibleRect() const
{
    if (!m_handle) return {};
    const tkd_cvv_Rect r = m_ctx.csb.cvv_ssVisibleRect(m_handle);
    return QRectF(QPointF(r.x, r.y), QPointF(double(r.x) + r.width, double(r.y) + r.height));
}

TkdCursorInfo TkdVideoView::ssCursor()
{
    if (!m_handle) return TkdCursorInfo::dummy();
    const tkd_cvv_CursorShapeInfo shape = m_ctx.csb.cvv_cursorShapeInfo(m_handle);
    // The shape is compared by address, size and hot spot, not by its bytes; a difference in any
    // of them decodes it again.
    if (shape.data != m_cursorData || shape.size != m_cursorSize || shape.hotSpotX != uint32_t(m_cursor.hotSpotX()) ||
        shape.hotSpotY != uint32_t(m_cursor.hotSpotY())) {
        m_cursorData = shape.data;
        m_cursorSize = shape.size;
        m_cursor = TkdCursorInfo::create(shape, m_ctx.scheduler());
    }
    return m_cursor;
}

QPointF TkdVideoView::nextCursorPosition() const
{
    if (!m_handle) return {kNoCursor, kNoCursor};
    // Low half is x, high half is y: 0x00000005FFFFFFFE gives x = -2 and y = 5.
    const uint64_t packed = m_ctx.csb.cvv_nextCursorPos(m_handle);
    // Signed: a presenter may place the cursor left of or above the shared area.
    const auto x = static_cast<int32_t>(static_cast<uint32_t>(packed & 0xffffffffu));
    const auto y = static_cast<int32_t>(static_cast<uint32_t>(packed >> 32));
    // Both halves must match: -1000000 on one axis alone is returned as a position.
    if (x == kHiddenCursor && y == kHiddenCursor) return {kNoCursor, kNoCursor};
    return {double(x), double(y)};
}

} // namespace TKD
