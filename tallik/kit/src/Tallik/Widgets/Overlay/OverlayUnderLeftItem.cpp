/*
 * Turns the anchor's window rectangle into a left and top just under it, then has fixupLeftTop
 * correct both against the window using the measured size.
 */
#include "Tallik/Widgets/Overlay/OverlayUnderLeftItem.h"

namespace Tallik::Widgets {

OverlayUnderLeftItem::OverlayUnderLeftItem(int64_t id, OverlayAnchor anchor, QWidget* widget, double shiftY,
                                           std::function<void()> onDispose)
    : LTOverlayItem(id, std::move(anchor), widget, Flags{}, std::move(onDispose)), shiftY(shiftY)
{}

void OverlayUnderLeftItem::alignRelated(QRect a)
{
    left = a.x() + shiftX;
    top = a.y() + a.height() + shiftY;
    fixupLeftTop(left, top, windowSize, measuredOrZero());
}

} // namespace Tallik::Widgets
