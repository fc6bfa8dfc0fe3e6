#pragma once
// Tallik::Chat::History::PhysicsCurve: a cubic Bezier timing curve from (0, 0) to (1, 1) through
// the control points (a, b) and (c, d); transform maps a time fraction to a progress fraction.
// A plain value; any thread.

namespace Tallik::Chat::History {

struct PhysicsCurve {
    double a = 0, b = 0, c = 1, d = 1;

    // Fast start, gentle stop.
    static constexpr PhysicsCurve easeOut() { return {0.0, 0.0, 0.58, 1.0}; }
    static constexpr PhysicsCurve easeInOut() { return {0.42, 0.0, 0.58, 1.0}; }

    double transform(double t) const
    {
        if (t <= 0) return 0;
        if (t >= 1) return 1;
        // Bisect the curve's parameter for the x coordinate t (x grows monotonically with it).
        double lo = 0, hi = 1, m = t;
        for (int i = 0; i < 60; ++i) {
            m = (lo + hi) / 2;
            if (bezier(a, c, m) < t)
                lo = m;
            else
                hi = m;
        }
        return bezier(b, d, m);
    }

private:
    static double bezier(double p1, double p2, double m)
    {
        const double n = 1 - m;
        return 3 * p1 * n * n * m + 3 * p2 * n * m * m + m * m * m;
    }
};

} // namespace Tallik::Chat::History
