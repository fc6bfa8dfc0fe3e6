#include "Tallik/Widgets/Overlay/ArrowBoxDecoration.h"

#include <QImage>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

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
    default: return Side::right;
    }
}

// The tip's place along [lo, hi]: clamped 5 inside both ends, centred on a side too short for that.
qreal along(qreal lo, qreal hi, qreal at)
{
    if (hi - lo < 10) return (lo + hi) / 2;
    return std::clamp(at, lo + 5, hi - 5);
}

// One box blur pass over the alpha of a premultiplied image, horizontally or vertically.
void boxBlur(QImage& img, int r, bool horizontal)
{
    if (r < 1) return;
    const int w = img.width(), h = img.height();
    const int n = horizontal ? w : h, lines = horizontal ? h : w;
    std::vector<QRgb> line(n), out(n);
    for (int l = 0; l < lines; ++l) {
        for (int i = 0; i < n; ++i)
            line[i] =
                horizontal ? reinterpret_cast<QRgb*>(img.scanLine(l))[i] : reinterpret_cast<QRgb*>(img.scanLine(i))[l];
        int sa = 0, sr = 0, sg = 0, sb = 0;
        auto add = [&](int i, int sign) {
            if (i < 0 || i >= n) return;
            const QRgb c = line[i];
            sa += sign * qAlpha(c);
            sr += sign * qRed(c);
            sg += sign * qGreen(c);
            sb += sign * qBlue(c);
        };
        for (int i = -r; i <= r; ++i) add(i, 1);
        const int d = 2 * r + 1;
        for (int i = 0; i < n; ++i) {
            out[i] = qRgba(sr / d, sg / d, sb / d, sa / d);
            add(i - r, -1);
            add(i + r + 1, 1);
        }
        for (int i = 0; i < n; ++i) {
            if (horizontal)
                reinterpret_cast<QRgb*>(img.scanLine(l))[i] = out[i];
            else
                reinterpret_cast<QRgb*>(img.scanLine(i))[l] = out[i];
        }
    }
}
} // namespace

ArrowBoxDecoration::ArrowBoxDecoration(qreal arrowOffset, ArrowPosition position, qreal radius, QColor color,
                                       std::vector<Shadow> shadows)
    : m_offset(arrowOffset), m_position(position), m_radius(radius), m_color(color), m_shadows(std::move(shadows))
{}

QMargins ArrowBoxDecoration::padding() const
{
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
    case P::topRight: return {along(L, R, R - m_offset), T};
    case P::bottomRight: return {along(L, R, R - m_offset), B};
    case P::leftTop: return {L, along(T, B, T + m_offset)};
    case P::rightTop: return {R, along(T, B, T + m_offset)};
    case P::leftBottom: return {L, along(T, B, B - m_offset)};
    case P::rightBottom: return {R, along(T, B, B - m_offset)};
    }
    return {};
}

QPainterPath ArrowBoxDecoration::path(const QRectF& r) const
{
    const qreal a = kArrowSize;
    QRectF body = r;
    const QPointF t = tip(r);
    QPolygonF arrow;
    switch (sideOf(m_position)) {
    case Side::top: {
        body.setTop(r.top() + a);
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
    return box.united(tipPath);
}

void ArrowBoxDecoration::paint(QPainter& p, const QRectF& rect) const
{
    const QPainterPath outline = path(rect);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    for (const Shadow& s : m_shadows) {
        const qreal sigma = s.blur > 0 ? s.blur * 0.57735 + 0.5 : 0;
        if (sigma <= 0) {
            p.fillPath(outline, s.color);
            continue;
        }
        // Three box passes of about sigma make a near-normal blur.
        const int r = std::max(1, int(std::lround(sigma - 0.5)));
        const int m = 3 * r;
        const QRect area = rect.toAlignedRect().adjusted(-m, -m, m, m);
        QImage img(area.size(), QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        {
            QPainter ip(&img);
            ip.setRenderHint(QPainter::Antialiasing);
            ip.translate(-area.topLeft());
            ip.fillPath(outline, s.color);
        }
        for (int pass = 0; pass < 3; ++pass) {
            boxBlur(img, r, true);
            boxBlur(img, r, false);
        }
        p.drawImage(area.topLeft(), img);
    }
    p.fillPath(outline, m_color);
    p.restore();
}

} // namespace Tallik::Widgets
