/*
 * Turns an animation position into the angles of a ring's arc and strokes it. positionAt() maps
 * elapsed time to a position, at() splits that into two sawtooth phases and eases the arc's ends,
 * and paint() converts the radians to Qt's units. Once a value is set, rotation alone moves the
 * arc. paint() does not inset its rect, so callers do that by half the stroke.
 */
#include "Tallik/Widgets/Progress/CircularProgressPainter.h"

#include <QPen>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Tallik::Widgets {

namespace {

constexpr double kPi = std::numbers::pi;
// qtAngle gives 5759 sixteenths for this, one short of the full 5760.
constexpr double kFullSweep = 2 * kPi - 0.001;

double sawtooth(double t, int teeth)
{
    const double x = t * teeth;
    return x - std::floor(x);
}

double interval(double t, double a, double b)
{
    if (t <= a) return 0;
    if (t >= b) return 1;
    return CircularProgressPainter::ease((t - a) / (b - a));
}

double bezier(double a, double b, double m)
{
    return 3 * a * (1 - m) * (1 - m) * m + 3 * b * (1 - m) * m * m + m * m * m;
}

// Qt's arc angles: 1/16 degree, counter-clockwise.
int qtAngle(double radians)
{
    return int(std::lround(-radians * 180 / kPi * 16));
}

} // namespace

double CircularProgressPainter::ease(double x)
{
    // Bisects the curve's x polynomial for the parameter m, which works because x rises steadily
    // with m, then reads y there: ease(0.5) is about 0.78.
    constexpr double a = 0.4, b = 0.0, c = 0.2, d = 1.0;
    if (x <= 0) return 0;
    if (x >= 1) return 1;
    double lo = 0, hi = 1;
    for (int i = 0; i < 60; ++i) {
        const double m = (lo + hi) / 2;
        if (bezier(a, c, m) < x)
            lo = m;
        else
            hi = m;
    }
    return bezier(b, d, (lo + hi) / 2);
}

double CircularProgressPainter::positionAt(int64_t elapsedMs)
{
    return double(elapsedMs % kDurationMs) / double(kDurationMs);
}

CircularProgressPainter CircularProgressPainter::at(double t, std::optional<double> value, const QColor& color,
                                                    double strokeWidth)
{
    CircularProgressPainter p;
    p.valueColor = color;
    p.value = value;
    const double tooth = sawtooth(t, kHeadTeeth);
    // The head moves in the first half of a tooth, the tail in the second: at 0.25 head is
    // ease(0.5) and tail 0, at 0.75 head is 1 and tail ease(0.5).
    p.head = interval(tooth, 0.0, 0.5);
    p.tail = interval(tooth, 0.5, 1.0);
    p.offset = tooth;
    p.rotation = sawtooth(t, kRotationTeeth);
    p.strokeWidth = strokeWidth;
    return p;
}

double CircularProgressPainter::arcStart() const
{
    if (value) return -kPi / 2 + rotation * 2 * kPi;
    // Where a tooth wraps, tail and offset fall from 1 to 0. That takes 3/2 pi + 1/2 pi, a whole
    // turn, off the angle, so the arc does not jump.
    return -kPi / 2 + tail * 3 / 2 * kPi + rotation * 2 * kPi + offset * kPi / 2;
}

double CircularProgressPainter::arcSweep() const
{
    if (value) return std::clamp(*value, 0.0, 1.0) * kFullSweep;
    // The floor still rounds to one sixteenth of a degree, so the span is not zero where head and
    // tail meet.
    return std::max((head - tail) * 3 / 2 * kPi, 0.001);
}

void CircularProgressPainter::paint(QPainter& p, const QRectF& rect) const
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    if (backgroundColor.alpha() != 0) {
        p.setPen(QPen(backgroundColor, strokeWidth));
        p.drawArc(rect, 0, qtAngle(kFullSweep));
    }
    QPen pen(valueColor, strokeWidth);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    p.drawArc(rect, qtAngle(arcStart()), qtAngle(arcSweep()));
    p.restore();
}

bool CircularProgressPainter::shouldRepaint(const CircularProgressPainter& old) const
{
    return old.valueColor != valueColor || old.value != value || old.head != head || old.tail != tail ||
           old.offset != offset || old.rotation != rotation || old.strokeWidth != strokeWidth;
}

} // namespace Tallik::Widgets
