/*
 * Stateless arithmetic: both card kinds pass their own height bounds, aspect and share of the
 * view's width to one interpolation.
 */
#include "Tallik/Home/HomeCardSize.h"

#include <algorithm>

namespace Tallik::Home::HomeCardSize {

QSizeF _calcCardSize(double hMin, double hMax, double reference, double widthLimit, double aspect, double available)
{
    // Never below the least card's width, so a narrow view cannot push the height under hMin.
    const double limit = std::max(widthLimit, hMin * aspect);
    const double span = 1080 - reference;
    // Regular card, reference 680, available 880: 182 + 162 * 200 / 400 = 263.
    double h = span > 0 ? hMin + (hMax - hMin) * (available - reference) / span : hMin;
    h = std::clamp(h, hMin, hMax);
    double w = h * aspect;
    if (w > limit) {
        w = limit;
        h = limit / aspect;
    }
    return {w, h};
}

QSizeF regular(double width, double height, double reference)
{
    return _calcCardSize(182, 344, reference, width / 5, 0.73, height);
}

QSizeF suggested(double width, double height, double reference)
{
    return _calcCardSize(107, 193, reference, width / 7, 0.93, height);
}

} // namespace Tallik::Home::HomeCardSize
