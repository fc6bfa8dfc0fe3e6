/*
 * Aligns a popup to its anchor's left and right edges and lifts it by its measured height.
 */
#include "Tallik/Widgets/Overlay/LTROverlayUnderWithSomeWidth.h"

namespace Tallik::Widgets {

LTROverlayUnderWithSomeWidth::LTROverlayUnderWithSomeWidth(int64_t id, OverlayAnchor anchor, QWidget* widget,
                                                           std::function<void()> onDispose, double shiftY)
    : LTROverlayItem(id, std::move(anchor), widget, Flags{}, std::move(onDispose)), shiftY(shiftY)
{}

void LTROverlayUnderWithSomeWidth::alignRelated(QRect a)
{
    const int h = measuredOrZero().height();
    left = a.x();
    top = a.y() + a.height() + shiftY;
    // In a window 600 high, a popup of 200 starting at 500 moves to 390; one ending exactly at 600
    // stays.
    if (top + h > windowSize.height()) top = windowSize.height() - (h + 10);
    right = windowSize.width() - (a.x() + a.width());
}

} // namespace Tallik::Widgets
