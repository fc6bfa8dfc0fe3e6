#pragma once
// Fitting of a window rectangle to the work area of the monitor it is placed on: a side longer
// than the area takes the area's length from the area's edge (also when the area is smaller than
// the windows' 800 × 600 minimum, so the window stays on the screen); with no monitor the
// rectangle becomes (0, 0, 800, 600).
#include <QRect>

#include <optional>

namespace MonitorFit {

constexpr int kMinWidth = 800;
constexpr int kMinHeight = 600;

// workArea: the work area of the monitor holding the rectangle's corner, none when no monitor
// holds it or its area cannot be read.
QRect fitted(QRect r, const std::optional<QRect>& workArea);

} // namespace MonitorFit
