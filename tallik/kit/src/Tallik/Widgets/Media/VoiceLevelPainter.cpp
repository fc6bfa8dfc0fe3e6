/*
 * Draws three bars whose half-heights scale with the level, the middle one reaching further.
 */
#include "Tallik/Widgets/Media/VoiceLevelPainter.h"

#include "Tallik/Widgets/Theme/KitColors.h"

#include <QPen>

namespace Tallik::Widgets {

void VoiceLevelPainter::paint(QPainter& p, const QSizeF& size) const
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(QColor::fromRgba(level != 0 ? KitColors::green : KitColors::lineGrey), 3);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    const double m = size.height() / 2;
    // A width of 20 gives a step of 5 and bars at x = 5, 10 and 15.
    const double step = (size.width() - 5) / 3;
    // At height 20 and level 1 the halves are 4 and 7; the smaller outer reach makes the middle
    // bar tallest.
    const double outer = (m - 6) * level;
    const double inner = (m - 3) * level;
    // A zero-length line draws nothing here: a round point stands for it.
    const auto bar = [&p, m](double x, double half) {
        if (half == 0)
            p.drawPoint(QPointF(x, m));
        else
            p.drawLine(QPointF(x, m - half), QPointF(x, m + half));
    };
    bar(5, outer);
    bar(5 + step, inner);
    bar(5 + 2 * step, outer);
    p.restore();
}

} // namespace Tallik::Widgets
