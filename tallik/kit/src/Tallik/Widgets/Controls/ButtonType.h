#pragma once
// Tallik::Widgets::ButtonType: the colour schemes of the second button kind.
#include <QString>

namespace Tallik::Widgets {

enum class ButtonType { regular, info, confirm, confirmLight, confirmEmpty };

// "ButtonType." and the member's name.
inline QString toString(ButtonType t)
{
    switch (t) {
    case ButtonType::regular: return "ButtonType.regular";
    case ButtonType::info: return "ButtonType.info";
    case ButtonType::confirm: return "ButtonType.confirm";
    case ButtonType::confirmLight: return "ButtonType.confirmLight";
    case ButtonType::confirmEmpty: return "ButtonType.confirmEmpty";
    }
    return {};
}

} // namespace Tallik::Widgets
