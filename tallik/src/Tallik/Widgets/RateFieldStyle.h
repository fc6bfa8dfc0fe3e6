#pragma once
// Tallik::Widgets::RateFieldStyle: the look of the rate field: a size function, the fill, the
// outline when not focused and when focused, and the input, hint and unit-suffix text styles.
#include "Tallik/Widgets/TextLook.h"

#include <QtGlobal>

#include <functional>

namespace Tallik::Widgets {

struct RateFieldStyle {
    struct Outline {
        int radius = 8;
        QRgb color = 0xFF000000;
        int width = 1;
        bool operator==(const Outline&) const = default;
    };

    std::function<double(double)> size = [](double v) { return v; };
    QRgb fillColor = 0xFFFFFFFF;
    Outline border{8, 0xFF9E9E9E, 1};
    Outline focusedBorder{8, 0xFF000000, 1};
    TextLook inputStyle{16, QFont::Normal, 0xFF000000};
    TextLook hintStyle{16, QFont::Normal, 0xFF9E9E9E};
    TextLook suffixStyle{16, QFont::DemiBold, 0xFF9E9E9E};

    int px(double v) const { return qRound(size(v)); }
};

} // namespace Tallik::Widgets
