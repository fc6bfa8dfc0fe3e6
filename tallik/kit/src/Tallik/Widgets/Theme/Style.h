#pragma once
// Tallik::Widgets::Style: the kit's shared box looks. popupBoxDecoration1 is the one popup box
// (menus, anchored popups, drop-downs, the layer's default box): white, corners of radius 8, two
// shadows of 0x18172B4D, blur 1 at (0, 0) and blur 26 at (0, 2). Made on first use; GUI thread.
#include "Tallik/Widgets/Layout/BoxDecoration.h"

namespace Tallik::Widgets {

class Style {
public:
    static const BoxDecoration& popupBoxDecoration1();
};

} // namespace Tallik::Widgets
