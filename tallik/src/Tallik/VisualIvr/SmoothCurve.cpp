/*
 * Turns a list of points into a closed, smooth path. smoothPoints works out two handles per point
 * from its neighbours, and smoothCurve joins each point to the next with a cubic built from them.
 */
#include "Tallik/VisualIvr/SmoothCurve.h"

#include <cmath>
#include <numbers>

namespace Tallik::VisualIvr {

QPointF SmoothPoint::_smooth(const QPointF& p, double angle, double length)
{
    return {p.x() + length * std::cos(angle), p.y() + length * std::sin(angle)};
}

double SmoothCurve::circleFactor()
{
    const double pi = std::numbers::pi;
    // About 0.3417. Times the distance between neighbours, it gives the usual handle length for a
    // 36 degree arc, so it suits ten points on a circle.
    return 4.0 / 3.0 * std::tan(pi / 20) / std::sin(pi / 10) / 2;
}

std::vector<SmoothPoint> SmoothCurve::smoothPoints(const std::vector<QPointF>& points, double k)
{
    const size_t n = points.size();
    std::vector<SmoothPoint> out(n);
    const double pi = std::numbers::pi;
    for (size_t i = 0; i < n; ++i) {
        // Neighbours wrap around the ends; adding n first keeps the unsigned index from going
        // below zero.
        const QPointF& a = points[(i + n - 1) % n];
        const QPointF& b = points[(i + 1) % n];
        const QPointF& p = points[i];
        double angle = std::atan2(b.y() - a.y(), b.x() - a.x());
        if (angle <= 0) angle += 2 * pi;
        out[i].point = p;
        out[i].outAngle = angle;
        out[i].outLength = k * std::hypot(p.x() - b.x(), p.y() - b.y());
        // Opposite to the outgoing handle, so both lie on one line and the curve has no corner
        // here. A neighbour at the same place gives its side a length of zero.
        out[i].inAngle = angle + pi;
        out[i].inLength = k * std::hypot(p.x() - a.x(), p.y() - a.y());
    }
    return out;
}

QPainterPath SmoothCurve::smoothCurve(const std::vector<QPointF>& points, double k)
{
    QPainterPath path;
    if (points.empty()) return path;
    const auto sp = smoothPoints(points, k);
    const size_t n = sp.size();
    path.moveTo(sp[0].point);
    for (size_t i = 0; i < n; ++i) {
        const SmoothPoint& from = sp[i];
        const SmoothPoint& to = sp[(i + 1) % n];
        path.cubicTo(SmoothPoint::_smooth(from.point, from.outAngle, from.outLength),
                     SmoothPoint::_smooth(to.point, to.inAngle, to.inLength), to.point);
    }
    path.closeSubpath();
    return path;
}

} // namespace Tallik::VisualIvr
