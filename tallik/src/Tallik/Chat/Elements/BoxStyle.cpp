#include "Tallik/Chat/Elements/BoxStyle.h"

#include <QPainter>
#include <QPainterPath>

namespace Tallik::Chat::Elements {

QPainterPath BoxStyle::shape(const QRectF& rect) const
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

void BoxStyle::paintBackground(QPainter& painter, const QRectF& rect) const
{
    if (background.alpha() == 0 || rect.isEmpty()) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, radius > 0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(background);
    if (radius > 0)
        painter.drawRoundedRect(rect, radius, radius);
    else
        painter.drawRect(rect);
    painter.restore();
}

void BoxStyle::paintBorder(QPainter& painter, const QRectF& rect) const
{
    if (borderWidth <= 0 || borderColor.alpha() == 0 || rect.isEmpty()) return;
    const double half = borderWidth / 2;
    const QRectF inner = rect.adjusted(half, half, -half, -half);
    const double r = std::max(0.0, radius - half);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(borderColor, borderWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(inner, r, r);
    painter.restore();
}

} // namespace Tallik::Chat::Elements
