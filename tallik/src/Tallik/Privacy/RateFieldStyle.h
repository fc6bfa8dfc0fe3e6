#pragma once
// Tallik::Privacy::RateFieldStyle: the look of the rate field: a size function, the fill, the
// outline when not focused and when focused, and the input, hint and unit-suffix text styles.
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/TextLook.h"

#include <QtGlobal>

#include <functional>

namespace Tallik::Privacy {

struct RateFieldStyle {
    struct Outline {
        int radius = 8;
        QRgb color = Widgets::KitColors::black;
        int width = 1;
        bool operator==(const Outline&) const = default;
    };

    std::function<double(double)> size = [](double v) { return v; };
    QRgb fillColor = Widgets::KitColors::white;
    Outline border{8, Widgets::KitColors::mutedGrey, 1};
    Outline focusedBorder{8, Widgets::KitColors::black, 1};
    Widgets::TextLook inputStyle{16, QFont::Normal, Widgets::KitColors::black};
    Widgets::TextLook hintStyle{16, QFont::Normal, Widgets::KitColors::mutedGrey};
    Widgets::TextLook suffixStyle{16, QFont::DemiBold, Widgets::KitColors::mutedGrey};

    int px(double v) const { return qRound(size(v)); }
};

} // namespace Tallik::Privacy
