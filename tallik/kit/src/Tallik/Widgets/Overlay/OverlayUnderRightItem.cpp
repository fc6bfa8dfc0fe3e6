/*
 * Places a popup by its right edge, so its own width enters the calculation, then corrects the
 * position against the window.
 */
#include "Tallik/Widgets/Overlay/OverlayUnderRightItem.h"

namespace Tallik::Widgets {

OverlayUnderRightItem::OverlayUnderRightItem(int64_t id, OverlayAnchor anchor, QWidget* widget, double shiftX,
                                             double shiftY, std::function<void()> onDispose)
    : LTOverlayItem(id, std::move(anchor), widget, Flags{}, std::move(onDispose)), shiftX(shiftX), shiftY(shiftY)
{}

void OverlayUnderRightItem::alignRelated(QRect a)
{
    const QSize s = measuredOrZero();
    // With the anchor at x 300, 40 wide, and a 120 wide popup, left is 220 plus shiftX.
    left = a.x() + a.width() - s.width() + shiftX;
    top = a.y() + a.height() + shiftY;
    fixupLeftTop(left, top, windowSize, s);
}

} // namespace Tallik::Widgets
