/*
 * Follows the presenter's cursor by timer and works out where its shape is drawn. tick stores
 * positions, onVideoStateChanged stores shapes, and paint combines the two through shapeTopLeft
 * when the view redraws.
 */
#include "Tallik/Conf/CursorOverlay.h"

#include "TKD/UiContext.h"

#include <QPainter>

namespace Tallik::Conf {

CursorOverlay::CursorOverlay(TKD::UiContext& ctx, ConfState& state, QPointF visibleTopLeft, Follow follow,
                             std::function<void()> redraw)
    : m_ctx(ctx),
      m_state(state),
      m_visibleTopLeft(visibleTopLeft),
      m_follow(std::move(follow)),
      m_redraw(std::move(redraw))
{
    state.addListener(this);
    m_shape = state.videoView().ssCursor();
    m_timer = ctx.scheduler().every(kPollMs, [this] { tick(); });
}

// The state's listener entry and the timer both refer to this object, so both have to go with it.
CursorOverlay::~CursorOverlay()
{
    m_state.delListener(this);
    if (m_timer) m_ctx.scheduler().cancel(m_timer);
}

void CursorOverlay::tick()
{
    const QPointF pos = m_state.videoView().nextCursorPosition();
    if (pos == m_last) return;
    // Stored before the callbacks run, so that they read the new position.
    m_last = pos;
    if (m_redraw) m_redraw();
    if (m_follow) m_follow(pos - m_visibleTopLeft);
}

void CursorOverlay::onVideoStateChanged()
{
    m_shape = m_state.videoView().ssCursor();
    if (m_redraw) m_redraw();
}

std::optional<QPointF> CursorOverlay::shapeTopLeft() const
{
    const std::optional<QImage> image = m_shape.image();
    // The presenter's hidden cursor is no position.
    if (!image || image->isNull() || TKD::TkdVideoView::isNoCursor(m_last)) return std::nullopt;
    // Position (500, 300), hot spot (4, 2) and visible top-left (100, 50) give (396, 248).
    return QPointF(m_last.x() - m_shape.hotSpotX() - m_visibleTopLeft.x(),
                   m_last.y() - m_shape.hotSpotY() - m_visibleTopLeft.y());
}

void CursorOverlay::paint(QPainter& p, const QRectF& box, const QSizeF& visibleSize) const
{
    const std::optional<QPointF> at = shapeTopLeft();
    // An empty visible size would divide by zero below. With a box 960 wide for 1920 pixels sx is
    // 0.5, so x 396 lands 198 right of the box's left edge.
    if (!at || visibleSize.isEmpty()) return;
    const std::optional<QImage> image = m_shape.image();
    const double sx = box.width() / visibleSize.width(), sy = box.height() / visibleSize.height();
    p.drawImage(QRectF(box.topLeft() + QPointF(at->x() * sx, at->y() * sy),
                       QSizeF(image->width() * sx, image->height() * sy)),
                *image);
}

} // namespace Tallik::Conf
