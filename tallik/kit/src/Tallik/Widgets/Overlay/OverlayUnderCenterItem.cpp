/*
 * Centres a popup under its anchor by its measured size, then pulls it in from the right and
 * bottom edges.
 */
#include "Tallik/Widgets/Overlay/OverlayUnderCenterItem.h"

namespace Tallik::Widgets {

OverlayUnderCenterItem::OverlayUnderCenterItem(int64_t id, OverlayAnchor anchor, QWidget* widget,
                                               std::function<void()> onDispose)
    : LTOverlayItem(id, std::move(anchor), widget, Flags{}, std::move(onDispose))
{}

void OverlayUnderCenterItem::alignRelated(QRect a)
{
    const QSize s = measuredOrZero();
    // An anchor at x 100 and 50 wide with content 80 wide gives left 85, so the content sticks out
    // 15 on each side.
    left = a.x() + (a.width() - s.width()) / 2.0;
    top = a.y() + a.height() + kGap;
    fixupLeftTop(left, top, windowSize, s);
}

} // namespace Tallik::Widgets
