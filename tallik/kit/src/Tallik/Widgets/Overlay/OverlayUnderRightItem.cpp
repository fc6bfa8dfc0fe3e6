#include "Tallik/Widgets/Overlay/OverlayUnderRightItem.h"

namespace Tallik::Widgets {

OverlayUnderRightItem::OverlayUnderRightItem(int64_t id, OverlayAnchor anchor, QWidget* widget, double shiftX,
                                             double shiftY, std::function<void()> onDispose)
    : RelatedOverlayItem(id, std::move(anchor), widget, Placement::underRight, Flags{}, std::move(onDispose), shiftX,
                         shiftY)
{}

} // namespace Tallik::Widgets
