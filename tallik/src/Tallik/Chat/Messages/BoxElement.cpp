/*
 * Wraps one child in margin, ground and padding, from the outside in. layout() must run before
 * paint(): it measures the child in the width left over, places it and sets the box's own size,
 * from which groundRect() then derives the rectangle that shadow, ground and decoration share.
 */
#include "Tallik/Chat/Messages/BoxElement.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace Tallik::Chat::Messages {

namespace {
// Walks clockwise from the top edge. arcTo takes the box of the whole circle, hence the doubled
// radii, and a sweep of -90 turns clockwise. A zero radius skips its arc and leaves a square
// corner.
QPainterPath roundedPath(const QRectF& r, const Corners& c)
{
    QPainterPath p;
    p.moveTo(r.left() + c.topLeft, r.top());
    p.lineTo(r.right() - c.topRight, r.top());
    if (c.topRight > 0) p.arcTo(r.right() - 2 * c.topRight, r.top(), 2 * c.topRight, 2 * c.topRight, 90, -90);
    p.lineTo(r.right(), r.bottom() - c.bottomRight);
    if (c.bottomRight > 0)
        p.arcTo(r.right() - 2 * c.bottomRight, r.bottom() - 2 * c.bottomRight, 2 * c.bottomRight, 2 * c.bottomRight, 0,
                -90);
    p.lineTo(r.left() + c.bottomLeft, r.bottom());
    if (c.bottomLeft > 0)
        p.arcTo(r.left(), r.bottom() - 2 * c.bottomLeft, 2 * c.bottomLeft, 2 * c.bottomLeft, 270, -90);
    p.lineTo(r.left(), r.top() + c.topLeft);
    if (c.topLeft > 0) p.arcTo(r.left(), r.top(), 2 * c.topLeft, 2 * c.topLeft, 180, -90);
    p.closeSubpath();
    return p;
}
} // namespace

BoxElement::BoxElement(std::unique_ptr<Element> child)
{
    if (child) add(std::move(child));
}

QRectF BoxElement::groundRect() const
{
    return QRectF(QPointF(0, 0), size()).marginsRemoved(m_margin);
}

QSizeF BoxElement::layout(double width)
{
    const double h = m_margin.left() + m_margin.right() + m_padding.left() + m_padding.right();
    const double v = m_margin.top() + m_margin.bottom() + m_padding.top() + m_padding.bottom();
    QSizeF inner(0, 0);
    if (Element* c = child()) inner = c->layout(std::max(0.0, width - h));
    const double w = m_fill ? std::max(width, inner.width() + h) : inner.width() + h;
    if (Element* c = child()) {
        // Spare width is zero unless the box fills. With 16 px of padding each side, a width of
        // 400 and a child of 100, room is 268 and a centred child starts at 16 + 134 = 150.
        const double room = w - h - inner.width();
        double x = m_margin.left() + m_padding.left();
        if (m_align & Qt::AlignRight)
            x += room;
        else if (m_align & Qt::AlignHCenter)
            x += room / 2;
        c->setPos({x, m_margin.top() + m_padding.top()});
    }
    setSize({w, inner.height() + v});
    return size();
}

void BoxElement::paint(QPainter& p) const
{
    const QRectF g = groundRect();
    if (m_shadow) {
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // A blur approximated by rings of falling alpha.
        const int steps = std::max(1, int(m_blur));
        // The layers overlap, so the colour is densest near the ground. Blur 8 and spread 2 give 8
        // layers, growing from 2.5 px to 6 px, each with an eighth of the alpha.
        for (int i = steps; i >= 1; --i) {
            QColor c = *m_shadow;
            c.setAlphaF(m_shadow->alphaF() / steps);
            const double grow = m_spread + i * m_blur / steps / 2;
            Corners k{m_corners.topLeft + grow, m_corners.topRight + grow, m_corners.bottomRight + grow,
                      m_corners.bottomLeft + grow};
            p.setBrush(c);
            p.drawPath(roundedPath(g.adjusted(-grow, -grow, grow, grow), k));
        }
        p.restore();
    }
    if (m_ground) {
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(*m_ground);
        p.drawPath(roundedPath(g, m_corners));
        p.restore();
    }
    if (m_decoration) m_decoration(p, g);
    paintChildren(p);
}

} // namespace Tallik::Chat::Messages
