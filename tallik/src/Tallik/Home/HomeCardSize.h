#pragma once
// Tallik::Home::HomeCardSize: the size of the home tab's contact cards for the height available:
// from the least height at the reference height R to the most at 1080, the width by the aspect,
// capped by the width limit (the height then follows the width).
#include <QSizeF>

namespace Tallik::Home::HomeCardSize {

QSizeF _calcCardSize(double hMin, double hMax, double reference, double widthLimit, double aspect, double available);
// The regular and suggested cards in a view of that size.
QSizeF regular(double width, double height, double reference);
QSizeF suggested(double width, double height, double reference);

} // namespace Tallik::Home::HomeCardSize
