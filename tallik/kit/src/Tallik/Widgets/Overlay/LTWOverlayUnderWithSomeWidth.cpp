#include "Tallik/Widgets/Overlay/LTWOverlayUnderWithSomeWidth.h"

namespace Tallik::Widgets {

LTWOverlayUnderWithSomeWidth::LTWOverlayUnderWithSomeWidth(int64_t id, OverlayAnchor anchor,
                                                           std::function<void()> onDispose, QWidget* content,
                                                           double shiftY)
    : RelatedOverlayItem(id, std::move(anchor), content, Placement::underSameWidthLTW, Flags{.needFixPos = false},
                         std::move(onDispose), 0, shiftY)
{}

} // namespace Tallik::Widgets
