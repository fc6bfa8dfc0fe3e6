#include "Tallik/Widgets/Overlay/OverlayUnderLeftItem.h"

namespace Tallik::Widgets {

OverlayUnderLeftItem::OverlayUnderLeftItem(int64_t id, OverlayAnchor anchor, QWidget* widget, double shiftY,
                                           std::function<void()> onDispose)
    : RelatedOverlayItem(id, std::move(anchor), widget, Placement::underLeft, Flags{}, std::move(onDispose), 0, shiftY)
{}

} // namespace Tallik::Widgets
