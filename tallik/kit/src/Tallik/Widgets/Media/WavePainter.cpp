/*
 * Draws one line per sample, coloured by whether the position has passed it.
 */
#include "Tallik/Widgets/Media/WavePainter.h"

#include "Tallik/Widgets/Theme/KitColors.h"

#include <QPainter>
#include <QPen>

namespace Tallik::Widgets {

void WavePainter::paint(QPainter& p, QSizeF) const
{
    const int n = int(samples.size());
    if (n <= 1) return;
    const double w = size.width();
    const double h = size.height();
    QPen pen;
    // Each bar fills half its slot: 10 samples over a width of 100 give slots of 10 and bars 5
    // wide.
    pen.setWidthF(w / (2.0 * n));
    pen.setCapStyle(Qt::FlatCap);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    for (int i = 0; i < n; ++i) {
        pen.setColor(QColor::fromRgba(played(i) ? KitColors::selectionBlue : KitColors::grey));
        p.setPen(pen);
        const double x = double(i) * w / n;
        // Sample 255 spans the full height; sample 51 at height 30 gives a bar of 6.
        p.drawLine(QPointF(x, h), QPointF(x, h - double(samples[size_t(i)]) * h / 255.0));
    }
    p.restore();
}

bool WavePainter::shouldRepaint(const WavePainter& old) const
{
    return old.samples.size() != samples.size() || old.position != position;
}

} // namespace Tallik::Widgets
