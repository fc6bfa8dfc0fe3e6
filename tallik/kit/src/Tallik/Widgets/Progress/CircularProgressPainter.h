#pragma once
// Tallik::Widgets::CircularProgressPainter: the one painter of the kit's spinners and progress
// rings. Without a value an indeterminate arc whose head and tail chase each other; with a value
// an arc of that fraction that keeps turning. at() derives the frame from the animation's
// position t (0..1 over 1333 x 2222 ms), so lists can paint a spinner into their own painter.
#include <QColor>
#include <QPainter>
#include <QRectF>

#include <optional>

namespace Tallik::Widgets {

struct CircularProgressPainter {
    // One head/tail cycle per 1333 ms, one turn per 2222 ms, over a period that holds both whole.
    static constexpr int kHeadTeeth = 2222;
    static constexpr int kRotationTeeth = 1333;
    static constexpr int64_t kDurationMs = int64_t(kHeadTeeth) * kRotationTeeth;

    QColor backgroundColor = Qt::transparent;
    QColor valueColor;
    std::optional<double> value;
    double head = 0;
    double tail = 0;
    double offset = 0;
    double rotation = 0;
    double strokeWidth = 1;

    // The frame at controller position t, for a shown value (none: indeterminate).
    static CircularProgressPainter at(double t, std::optional<double> value, const QColor& color, double strokeWidth);
    // The controller position after elapsedMs of repeating.
    static double positionAt(int64_t elapsedMs);
    // The ease of the arc ends: cubic (0.4, 0.0, 0.2, 1.0).
    static double ease(double x);

    // Radians, 0 at three o'clock, clockwise.
    double arcStart() const;
    double arcSweep() const;

    // The ring on the ellipse of rect (the stroke centred on it).
    void paint(QPainter& p, const QRectF& rect) const;
    bool shouldRepaint(const CircularProgressPainter& old) const;
};

} // namespace Tallik::Widgets
