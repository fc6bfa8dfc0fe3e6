/*
 * Draws one vertical line whose length follows the level, leaving the painter's state as it was.
 */
#include "Tallik/Widgets/Media/MicLevelPainter.h"

#include "Tallik/Widgets/Theme/KitColors.h"

#include <QPen>

namespace Tallik::Widgets {

void MicLevelPainter::paint(QPainter& p, const QSizeF& size) const
{
    // The negated test turns away negative and NaN levels as well as zero.
    if (!(level > 0)) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(QColor::fromRgba(KitColors::green), size.width());
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    const double x = size.width() / 2;
    const double h = size.height();
    p.drawLine(QPointF(x, h), QPointF(x, h - h * level));
    p.restore();
}

} // namespace Tallik::Widgets
