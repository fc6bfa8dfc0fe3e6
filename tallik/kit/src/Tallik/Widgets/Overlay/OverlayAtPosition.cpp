/*
 * Places a popup at a fixed point; align starts again from that point each time, so earlier
 * corrections do not add up.
 */
#include "Tallik/Widgets/Overlay/OverlayAtPosition.h"

namespace Tallik::Widgets {

OverlayAtPosition::OverlayAtPosition(int64_t id, QPointF at, QWidget* widget)
    : LTOverlayItem(id, widget, Flags{}, nullptr), at(at)
{}

void OverlayAtPosition::align(TKD::UiContext&)
{
    left = at.x();
    top = at.y();
    fixupLeftTop(left, top, windowSize, measured);
}

} // namespace Tallik::Widgets
