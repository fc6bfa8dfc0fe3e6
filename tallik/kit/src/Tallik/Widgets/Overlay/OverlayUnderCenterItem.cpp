#include "Tallik/Widgets/Overlay/OverlayUnderCenterItem.h"

namespace Tallik::Widgets {

OverlayUnderCenterItem::OverlayUnderCenterItem(int64_t id, OverlayAnchor anchor, QWidget* widget,
                                               std::function<void()> onDispose)
    : RelatedOverlayItem(id, std::move(anchor), widget, Placement::underCenter, Flags{}, std::move(onDispose), 0, kGap)
{}

} // namespace Tallik::Widgets
