#pragma once
// Fitting of a window rectangle to the work area of the monitor it is placed on: a side longer
// than the area takes the area's length from the area's edge (also when the area is smaller than
// the windows' 800 × 600 minimum, so the window stays on the screen); with no monitor the
// rectangle becomes (0, 0, 800, 600).
#include <QRect>
#include <QSize>

#include <cstdint>
#include <optional>

namespace MonitorFit {

constexpr int kMinWidth = 800;
constexpr int kMinHeight = 600;

// workArea: the work area of the monitor holding the rectangle's corner, none when no monitor
// holds it or its area cannot be read.
QRect fitted(QRect r, const std::optional<QRect>& workArea);

// The size, in logical pixels, that a main (1) or conference (2) window opens with when no
// placement is stored: 1024 × 768 logical for the main window, 1024 × 768 device pixels for the
// conference window (so smaller on a scaled screen; its minimum size then bounds it).
QSize defaultSize(uint32_t windowId, qreal devicePixelRatio);

} // namespace MonitorFit
