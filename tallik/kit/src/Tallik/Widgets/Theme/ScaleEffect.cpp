/*
 * Paints the source's pixmap through a scaled painter, or the source directly at scale 1.
 */
#include "Tallik/Widgets/Theme/ScaleEffect.h"

#include <QPainter>

namespace Tallik::Widgets {

void ScaleEffect::setScale(double scale)
{
    if (scale == m_scale) return;
    m_scale = scale;
    update();
}

void ScaleEffect::draw(QPainter* painter)
{
    if (m_scale == 1) return drawSource(painter);
    QPoint offset;
    const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset);
    const QPointF centre = QRectF(offset, pixmap.deviceIndependentSize()).center();
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    // A point is moved by the centre to the origin, scaled and moved back, so the centre itself
    // stays in place.
    painter->translate(centre);
    painter->scale(m_scale, m_scale);
    painter->translate(-centre);
    painter->drawPixmap(offset, pixmap);
    painter->restore();
}

} // namespace Tallik::Widgets
