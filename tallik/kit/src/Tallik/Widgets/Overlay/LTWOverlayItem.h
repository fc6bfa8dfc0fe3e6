#pragma once
// Tallik::Widgets::LTWOverlayItem: the position of an item at its left and top edges with a given
// width (its height the content's for that width). A mixin over an item class; the item's align sets
// the edges and the width.
#include "Tallik/Widgets/Overlay/OverlayItem.h"

namespace Tallik::Widgets {

template <class Base>
class LTWOverlayItem : public Base {
public:
    using Base::Base;

    double left = 0;
    double top = 0;
    double width = 0;

    QRect geometry() const override { return this->rectOf({left, top, std::nullopt, std::nullopt, width}); }
};

} // namespace Tallik::Widgets
