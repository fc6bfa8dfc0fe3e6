#pragma once
// Tallik::VisualIvr::SmoothCurve: a closed path of cubic curves through points, each point's
// handles along the direction from its previous to its next neighbour (SmoothPoint). Stateless.
#include <QPainterPath>
#include <QPointF>

#include <vector>

namespace Tallik::VisualIvr {

struct SmoothPoint {
    QPointF point;
    double inAngle = 0, inLength = 0;
    double outAngle = 0, outLength = 0;

    // The point moved by length in the angle's direction.
    static QPointF _smooth(const QPointF& p, double angle, double length);
};

class SmoothCurve {
public:
    // (4/3) tan(pi/20) / sin(pi/10) / 2: points evenly on a circle give a near-circle.
    static double circleFactor();
    static std::vector<SmoothPoint> smoothPoints(const std::vector<QPointF>& points, double k);
    static QPainterPath smoothCurve(const std::vector<QPointF>& points, double k);
};

} // namespace Tallik::VisualIvr
