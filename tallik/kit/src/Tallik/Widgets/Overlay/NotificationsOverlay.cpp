/*
 * Caps the height the base class gives the popup at a share of the window's room below its top.
 */
#include "Tallik/Widgets/Overlay/NotificationsOverlay.h"

#include <algorithm>

namespace Tallik::Widgets {

NotificationsOverlay::NotificationsOverlay(int64_t id, OverlayAnchor anchor, std::function<void()> onDispose,
                                           QWidget* content, double shiftY)
    : LTWOverlayUnderWithSomeWidth(id, std::move(anchor), std::move(onDispose), content, shiftY)
{}

QRect NotificationsOverlay::geometry() const
{
    QRect r = LTWOverlayUnderWithSomeWidth::geometry();
    // A window 900 high with top at 100 gives 600; the max keeps a top below the window from
    // giving a negative height.
    const int limit = int(std::max(0.0, (windowSize.height() - top) * 0.75));
    r.setHeight(std::min(r.height(), limit));
    return r;
}

} // namespace Tallik::Widgets
