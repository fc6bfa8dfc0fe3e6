/*
 * Computes the outline of a rounded box with an arrow and paints it. The position is first reduced
 * to a side, which decides the padding and which edge of the rectangle gives way to the arrow; tip
 * then places the point along that edge. getPath joins body and arrow into one path, and paint
 * uses that same path for the shadows and the fill.
 */
#include "Tallik/Widgets/Overlay/ArrowBoxDecoration.h"

#include "Tallik/Widgets/Theme/BlurredShadow.h"

#include <QPainter>
#include <QPolygonF>

#include <algorithm>

namespace Tallik::Widgets {

namespace {
using P = ArrowBoxDecoration::ArrowPosition;

enum class Side { top, bottom, left, right };

Side sideOf(P p)
{
    switch (p) {
    case P::top:
    case P::topLeft:
    case P::topRight: return Side::top;
    case P::bottom:
    case P::bottomLeft:
    case P::bottomRight: return Side::bottom;
    case P::left:
    case P::leftTop:
    case P::leftBottom: return Side::left;
    // Takes in right, rightTop and rightBottom; a position added to the enum without a case here
    // would land on the right side too.
    default: return Side::right;
    }
}

// The tip's place along [lo, hi]: clamped 5 inside both ends, centred on a side too short for that.
qreal along(qreal lo, qreal hi, qreal at)
{
    // The arrow is 10 wide at its base, so a tip 5 from either end keeps the whole base on the
    // side. The test also keeps the bounds of std::clamp in order: at a length of exactly 10 they
    // meet in the middle. On a side from 0 to 100, an offset of 2 gives 5.
    if (hi - lo < 10) return (lo + hi) / 2;
    return std::clamp(at, lo + 5, hi - 5);
}
} // namespace

ArrowBoxDecoration::ArrowBoxDecoration(qreal arrowOffset, ArrowPosition position, qreal radius, QColor color,
                                       std::vector<Shadow> boxShadow)
    : m_offset(arrowOffset), m_position(position), m_radius(radius), m_color(color), m_boxShadow(std::move(boxShadow))
{}

QMargins ArrowBoxDecoration::padding() const
{
    // QMargins holds whole pixels, so the qreal constant is converted here, while getPath uses it
    // as it is.
    const int a = int(kArrowSize);
    switch (sideOf(m_position)) {
    case Side::top: return {0, a, 0, 0};
    case Side::bottom: return {0, 0, 0, a};
    case Side::left: return {a, 0, 0, 0};
    case Side::right: return {0, 0, a, 0};
    }
    return {};
}

QPointF ArrowBoxDecoration::tip(const QRectF& r) const
{
    const qreal L = r.left(), T = r.top(), R = r.right(), B = r.bottom();
    switch (m_position) {
    case P::top: return {(L + R) / 2, T};
    case P::bottom: return {(L + R) / 2, B};
    case P::left: return {L, (T + B) / 2};
    case P::right: return {R, (T + B) / 2};
    case P::topLeft: return {along(L, R, L + m_offset), T};
    case P::bottomLeft: return {along(L, R, L + m_offset), B};
    // Offsets for the far end count inwards: on a side from 0 to 200, an offset of 20 puts the tip
    // at 180 here and at 20 for topLeft.
    case P::topRight: return {along(L, R, R - m_offset), T};
    case P::bottomRight: return {along(L, R, R - m_offset), B};
    case P::leftTop: return {L, along(T, B, T + m_offset)};
    case P::rightTop: return {R, along(T, B, T + m_offset)};
    case P::leftBottom: return {L, along(T, B, B - m_offset)};
    case P::rightBottom: return {R, along(T, B, B - m_offset)};
    }
    return {};
}

QPainterPath ArrowBoxDecoration::getPath(const QRectF& r) const
{
    const qreal a = kArrowSize;
    QRectF body = r;
    const QPointF t = tip(r);
    QPolygonF arrow;
    switch (sideOf(m_position)) {
    case Side::top: {
        body.setTop(r.top() + a);
        // Depth of the body's middle, measured from the arrow's edge. For a height of 50 it is 10
        // + 20 = 30. The polygon goes on from the triangle's base as a 10 wide stem down to there,
        // so it overlaps the body rather than merely touching its edge.
        const qreal v = a + (r.height() - a) / 2;
        arrow << t << QPointF(t.x() + 5, r.top() + a) << QPointF(t.x() + 5, r.top() + v)
              << QPointF(t.x() - 5, r.top() + v) << QPointF(t.x() - 5, r.top() + a);
        break;
    }
    case Side::bottom: {
        body.setBottom(r.bottom() - a);
        const qreal v = a + (r.height() - a) / 2;
        arrow << t << QPointF(t.x() + 5, r.bottom() - a) << QPointF(t.x() + 5, r.bottom() - v)
              << QPointF(t.x() - 5, r.bottom() - v) << QPointF(t.x() - 5, r.bottom() - a);
        break;
    }
    case Side::left: {
        body.setLeft(r.left() + a);
        const qreal v = a + (r.width() - a) / 2;
        arrow << t << QPointF(r.left() + a, t.y() + 5) << QPointF(r.left() + v, t.y() + 5)
              << QPointF(r.left() + v, t.y() - 5) << QPointF(r.left() + a, t.y() - 5);
        break;
    }
    case Side::right: {
        body.setRight(r.right() - a);
        const qreal v = a + (r.width() - a) / 2;
        arrow << t << QPointF(r.right() - a, t.y() + 5) << QPointF(r.right() - v, t.y() + 5)
              << QPointF(r.right() - v, t.y() - 5) << QPointF(r.right() - a, t.y() - 5);
        break;
    }
    }
    QPainterPath box;
    box.addRoundedRect(body, m_radius, m_radius);
    QPainterPath tipPath;
    tipPath.addPolygon(arrow);
    tipPath.closeSubpath();
    // The union drops the edges inside the shape, so the shadow and the fill see a single outline
    // without a seam at the arrow's base.
    return box.united(tipPath);
}

void ArrowBoxDecoration::paint(QPainter& p, const QRectF& rect) const
{
    const QPainterPath outline = getPath(rect);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Shadows are drawn in list order and before the fill, which then covers the part of them that
    // lies under the box.
    for (const Shadow& s : m_boxShadow) BlurredShadow::fill(p, outline, s.color, BlurredShadow::sigmaOf(s.blur));
    p.fillPath(outline, m_color);
    p.restore();
}

} // namespace Tallik::Widgets
