#pragma once
// Tallik::Widgets::CallScale: the in-call screen's scale factors for the space it gets, the avatar
// size, and the call-time text (minutes not wrapped at the hour). Qt Core only.
#include <QString>

#include <cstdint>

namespace Tallik::Widgets {

struct CallScale {
    static constexpr double kMinScale = 0.1;
    double width = 1;
    double height = 1;
    double scale = 1;
    double text = 1;
    double avatar = 150;

    static CallScale of(double w, double h);
    // "mm:ss" of whole seconds; 4503 reads "75:03".
    static QString timeText(int64_t seconds);
};

} // namespace Tallik::Widgets
