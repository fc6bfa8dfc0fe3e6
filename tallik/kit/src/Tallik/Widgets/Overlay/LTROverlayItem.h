#pragma once
// Tallik::Widgets::LTROverlayItem: the position of an item at its left and top edges, its right edge
// at a distance from the window's right edge. A mixin over an item class; the item's align sets the
// edges.
#include "Tallik/Widgets/Overlay/OverlayItem.h"

namespace Tallik::Widgets {

template <class Base>
class LTROverlayItem : public Base {
public:
    using Base::Base;

    double left = 0;
    double top = 0;
    double right = 0;

    QRect geometry() const override { return this->rectOf({left, top, right, std::nullopt, std::nullopt}); }
};

} // namespace Tallik::Widgets
