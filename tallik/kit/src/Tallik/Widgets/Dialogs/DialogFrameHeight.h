#pragma once
// Tallik::Widgets::DialogFrameHeight: the height of a dialog frame that takes a fraction of the
// window: from the largest height the window allows, less 80 for the frame's margins. Static
// members only.
#include <optional>

namespace Tallik::Widgets {

class DialogFrameHeight {
public:
    static constexpr double kReserved = 80;

    // A = maxHeight - 80 (at least 0), F = A x heightFlex: F without a height; with one F when
    // F reaches it, else the smaller of height and A.
    static double of(double maxHeight, std::optional<double> height, double heightFlex);
};

} // namespace Tallik::Widgets
