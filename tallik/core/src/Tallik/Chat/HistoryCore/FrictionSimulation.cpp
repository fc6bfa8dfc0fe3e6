#include "Tallik/Chat/HistoryCore/FrictionSimulation.h"

#include <cmath>
#include <limits>

namespace Tallik::Chat::History {

FrictionSimulation::FrictionSimulation(double drag, double position, double velocity, PhysicsTolerance tolerance,
                                       double constantDeceleration)
    : PhysicsSimulation(tolerance),
      m_drag(drag),
      m_dragLog(std::log(drag)),
      m_x(position),
      m_v(velocity),
      m_deceleration(velocity > 0   ? constantDeceleration
                     : velocity < 0 ? -constantDeceleration
                                    : 0.0),
      m_finalTime(std::numeric_limits<double>::infinity())
{
    if (velocity == 0) {
        m_finalTime = 0;
    } else if (m_deceleration != 0) {
        // The velocity falls monotonically and is past 0 by |v| / deceleration: bisect for its root.
        double lo = 0;
        double hi = std::abs(m_v / m_deceleration);
        for (int i = 0; i < 100 && hi - lo > 1e-12; ++i) {
            const double mid = (lo + hi) / 2;
            if (velocityAt(mid) * m_v > 0)
                lo = mid;
            else
                hi = mid;
        }
        m_finalTime = hi;
    }
}

double FrictionSimulation::velocityAt(double time) const
{
    return m_v * std::pow(m_drag, time) - m_deceleration * time;
}

double FrictionSimulation::position(double time) const
{
    return m_x + m_v * (std::pow(m_drag, time) - 1.0) / m_dragLog - m_deceleration / 2.0 * time * time;
}

double FrictionSimulation::finalX() const
{
    if (std::isinf(m_finalTime)) return m_x - m_v / m_dragLog;
    return position(m_finalTime);
}

double FrictionSimulation::x(double time)
{
    return time >= m_finalTime ? finalX() : position(time);
}

double FrictionSimulation::dx(double time)
{
    return time >= m_finalTime ? 0.0 : velocityAt(time);
}

bool FrictionSimulation::isDone(double time)
{
    return std::abs(dx(time)) < tolerance.velocity;
}

} // namespace Tallik::Chat::History
