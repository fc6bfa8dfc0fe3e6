/*
 * Takes the placement of its base class and only caps the height against the window.
 */
#include "Tallik/Widgets/Persona/PersonaSelectorItem.h"

#include <algorithm>

namespace Tallik::Widgets {

PersonaSelectorItem::PersonaSelectorItem(int64_t id, OverlayAnchor anchor, std::function<void()> onDispose,
                                         QWidget* content)
    : LTWOverlayUnderWithSomeWidth(id, std::move(anchor), std::move(onDispose), content, 0)
{}

QRect PersonaSelectorItem::geometry() const
{
    QRect r = LTWOverlayUnderWithSomeWidth::geometry();
    // In a window 800 high with top at 100, 668 remain; the floor at 0 avoids a negative height.
    const double room = std::max(0.0, windowSize.height() - top - kBottomRoom);
    r.setHeight(std::min(r.height(), int(room)));
    return r;
}

} // namespace Tallik::Widgets
