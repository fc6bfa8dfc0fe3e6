/*
 * Computes the row of dots from the page position and paints it centred vertically. dots() holds
 * all the geometry and paint() only draws its result.
 */
#include "Tallik/Widgets/Lists/DotPainter.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace Tallik::Widgets {

std::vector<DotPainter::Dot> DotPainter::dots() const
{
    const int n = std::min(pageCount, maxDots);
    if (n <= 0) return {};
    const double a = std::floor(page);
    const double f = page - a;
    // Index of the active dot at rest. Going forward with 10 pages and 4 dots it stays at 2 in the
    // middle; page 0 gives 0 and page 9 gives 9 - 6 = 3.
    int c = forward ? (n < 3 ? 1 : n - 2) : (n < 3 ? 0 : 1);
    if (a < c)
        c = int(a);
    else if (a > (pageCount - n) + c)
        c = int(a) - (pageCount - n);

    std::vector<Dot> out;
    const double r = diameter / 2;
    double x = 0;
    if (f == 0) {
        for (int i = 0; i < n; ++i) {
            out.push_back({x, r, i == c});
            x += diameter + gap;
        }
        return out;
    }
    // The extra dot shifts the indexes: at page 5.3 going forward, index 3 of five becomes index 2
    // of four once the first dot is gone.
    if (forward) c += (c == n - 2 && a != pageCount - 2) ? 1 : 2;
    for (int i = 0; i <= n; ++i) {
        // The step shrinks with the dot, so the row slides smoothly: at f = 0.25 the second dot
        // stands at 11 * 0.75 = 8.25.
        const double scale = i == 0 ? 1 - f : (i == n ? f : 1);
        out.push_back({x, r * scale, i == c});
        x += (diameter + gap) * scale;
    }
    return out;
}

void DotPainter::paint(QPainter& p, const QSizeF& size) const
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    for (const Dot& d : dots()) {
        p.setBrush(QColor::fromRgba(d.active ? activeColor : inactiveColor));
        p.drawEllipse(QPointF(d.x, size.height() / 2), d.radius, d.radius);
    }
    p.restore();
}

bool DotPainter::shouldRepaint(const DotPainter* previous) const
{
    return !previous || previous->gap != gap || previous->pageCount != pageCount || previous->page != page ||
           previous->forward != forward;
}

} // namespace Tallik::Widgets
