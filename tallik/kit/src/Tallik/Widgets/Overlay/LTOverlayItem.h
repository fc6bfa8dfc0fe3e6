#pragma once
// Tallik::Widgets::LTOverlayItem: the position of an item at its left and top edges in the window,
// at its content's own size. A mixin over an item class; the item's align sets the edges.
#include "Tallik/Widgets/Overlay/OverlayItem.h"

namespace Tallik::Widgets {

template <class Base>
class LTOverlayItem : public Base {
public:
    using Base::Base;

    double left = 0;
    double top = 0;

    QRect geometry() const override { return this->rectOf({left, top, std::nullopt, std::nullopt, std::nullopt}); }
};

} // namespace Tallik::Widgets
