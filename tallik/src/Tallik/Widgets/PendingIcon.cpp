/*
 * Draws a thin outline, a diagonal and the asset's bare name, and leaves the painter's state as it
 * was.
 */
#include "Tallik/Widgets/PendingIcon.h"

#include <QPainter>

namespace Tallik::Widgets {

void PendingIcon::paint(QPainter& p, const QRectF& rect, const QString& assetName, QRgb color)
{
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor::fromRgba(color), 1));
    // Half a pixel in, the one-pixel pen stays inside rect.
    p.drawRect(rect.adjusted(0.5, 0.5, -0.5, -0.5));
    p.drawLine(rect.topLeft() + QPointF(2, 2), rect.bottomRight() - QPointF(2, 2));
    QFont f = p.font();
    f.setPixelSize(std::max(4, int(rect.height() / 3)));
    p.setFont(f);
    // "assets/img/call.svg" is written as "call".
    p.drawText(rect, Qt::AlignCenter | Qt::TextWrapAnywhere, assetName.section('/', -1).section('.', 0, 0));
    p.restore();
}

} // namespace Tallik::Widgets
