#include "Tallik/Widgets/Overlay/LTROverlayUnderWithSomeWidth.h"

namespace Tallik::Widgets {

LTROverlayUnderWithSomeWidth::LTROverlayUnderWithSomeWidth(int64_t id, OverlayAnchor anchor, QWidget* widget,
                                                           std::function<void()> onDispose, double shiftY)
    : RelatedOverlayItem(id, std::move(anchor), widget, Placement::underSameWidthLTR, Flags{}, std::move(onDispose), 0,
                         shiftY)
{}

} // namespace Tallik::Widgets
