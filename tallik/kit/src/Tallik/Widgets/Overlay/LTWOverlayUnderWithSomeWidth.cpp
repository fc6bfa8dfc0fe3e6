/*
 * Places a popup under its anchor at the anchor's width, without measuring its content first.
 */
#include "Tallik/Widgets/Overlay/LTWOverlayUnderWithSomeWidth.h"

namespace Tallik::Widgets {

LTWOverlayUnderWithSomeWidth::LTWOverlayUnderWithSomeWidth(int64_t id, OverlayAnchor anchor,
                                                           std::function<void()> onDispose, QWidget* content,
                                                           double shiftY)
    : LTWOverlayItem(id, std::move(anchor), content, Flags{.needFixPos = false}, std::move(onDispose)), shiftY(shiftY)
{}

void LTWOverlayUnderWithSomeWidth::alignRelated(QRect a)
{
    // Not measured: the bottom rule sees a height of 0.
    const int h = measuredOrZero().height();
    left = a.x();
    top = a.y() + a.height() + shiftY;
    // With a height of 0 this acts only when the top itself lies below the window: in one 600
    // high, a top of 612 becomes 590.
    if (top + h > windowSize.height()) top = windowSize.height() - (h + 10);
    width = a.width();
}

} // namespace Tallik::Widgets
