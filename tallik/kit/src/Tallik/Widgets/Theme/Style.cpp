/*
 * Builds the popup box once, as a function-local static, and returns a reference to that same
 * constant object on every call.
 */
#include "Tallik/Widgets/Theme/Style.h"

#include "Tallik/Widgets/Theme/KitColors.h"

namespace Tallik::Widgets {

const BoxDecoration& Style::popupBoxDecoration1()
{
    static const BoxDecoration decoration{
        Qt::white,
        8,
        {{KitColors::withAlpha(KitColors::darkText, 0x18), 1, QPointF(0, 0)},
         {KitColors::withAlpha(KitColors::darkText, 0x18), 26, QPointF(0, 2)}},
    };
    return decoration;
}

} // namespace Tallik::Widgets
