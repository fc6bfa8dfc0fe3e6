#pragma once
// Tallik::Widgets::RateFieldStyle: the look of the rate field: a size function, the fill, the
// outline when not focused and when focused, and the input, hint and unit-suffix text styles.
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/TextLook.h"

#include <QtGlobal>

#include <functional>

namespace Tallik::Widgets {

struct RateFieldStyle {
    struct Outline {
        int radius = 8;
        QRgb color = KitColors::black;
        int width = 1;
        bool operator==(const Outline&) const = default;
    };

    std::function<double(double)> size = [](double v) { return v; };
    QRgb fillColor = KitColors::white;
    Outline border{8, KitColors::mutedGrey, 1};
    Outline focusedBorder{8, KitColors::black, 1};
    TextLook inputStyle{16, QFont::Normal, KitColors::black};
    TextLook hintStyle{16, QFont::Normal, KitColors::mutedGrey};
    TextLook suffixStyle{16, QFont::DemiBold, KitColors::mutedGrey};

    int px(double v) const { return qRound(size(v)); }
};

} // namespace Tallik::Widgets
