/*
 * Splits a rounded rectangle into three plain bands and a path for the corners, so that
 * antialiasing is spent on the corners alone. fill and draw both paint the bands first and then
 * the corners; a rectangle too small to split goes wholly through the path.
 */
#include "Tallik/Conf/TileShape.h"

#include <QImage>
#include <QPainter>

namespace Tallik::Conf {

TileShape::TileShape(const QRect& r) : m_rect(r)
{
    const int k = kRadius;
    m_splits = r.width() >= 2 * k && r.height() >= 2 * k;
    QPainterPath whole;
    whole.addRoundedRect(QRectF(r), k, k);
    // A tile 15 wide is under two radii (16): its bands stay empty and the path holds the whole
    // shape.
    if (!m_splits) {
        m_corners = whole;
        return;
    }
    // For 100 x 60 at the origin the bands are 84 x 8 at (8, 0), 100 x 44 at (0, 8) and 84 x 8 at
    // (8, 52). They do not overlap, so a translucent colour is not laid on twice.
    m_inside = {QRect(r.left() + k, r.top(), r.width() - 2 * k, k), QRect(r.left(), r.top() + k, r.width(), r.height() - 2 * k),
                QRect(r.left() + k, r.bottom() + 1 - k, r.width() - 2 * k, k)};
    // Each corner's quarter disc, on the same arcs as the whole shape's.
    const double l = r.left(), t = r.top(), right = r.right() + 1, bottom = r.bottom() + 1;
    const struct {
        QPointF centre;
        double start;
    } quarters[] = {{{l + k, t + k}, 90}, {{right - k, t + k}, 0}, {{right - k, bottom - k}, 270}, {{l + k, bottom - k}, 180}};
    for (const auto& q : quarters) {
        m_corners.moveTo(q.centre);
        // Angles run counterclockwise from three o'clock: the top-left quarter goes from 90 to
        // 180.
        m_corners.arcTo(QRectF(q.centre - QPointF(k, k), QSizeF(2 * k, 2 * k)), q.start, 90);
        m_corners.closeSubpath();
    }
}

void TileShape::fill(QPainter& p, const QColor& color) const
{
    for (const QRect& band : m_inside)
        if (!band.isEmpty()) p.fillRect(band, color);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(m_corners, color);
    p.restore();
}

void TileShape::draw(QPainter& p, QPoint at, const QImage& image) const
{
    const QRect picture(at, image.size());
    for (const QRect& band : m_inside) {
        const QRect part = band & picture;
        // Subtracting at turns the tile's coordinates into the image's own.
        if (!part.isEmpty()) p.drawImage(part.topLeft(), image, part.translated(-at));
    }
    const QRect cornerBox = m_corners.boundingRect().toAlignedRect() & picture;
    if (cornerBox.isEmpty()) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Intersecting keeps any clip the caller has set.
    p.setClipPath(m_corners, Qt::IntersectClip);
    if (!m_splits) {
        p.drawImage(at, image);
    } else {
        const int k = kRadius;
        // Only the corner squares are drawn under the clip; the bands already have their pixels.
        for (const QPoint c : {m_rect.topLeft(), QPoint(m_rect.right() + 1 - k, m_rect.top()),
                               QPoint(m_rect.left(), m_rect.bottom() + 1 - k),
                               QPoint(m_rect.right() + 1 - k, m_rect.bottom() + 1 - k)}) {
            const QRect part = QRect(c, QSize(k, k)) & picture;
            if (!part.isEmpty()) p.drawImage(part.topLeft(), image, part.translated(-at));
        }
    }
    p.restore();
}

} // namespace Tallik::Conf
