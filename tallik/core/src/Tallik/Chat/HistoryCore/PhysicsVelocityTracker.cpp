/*
 * Drops samples as they age and fits a straight line through the rest, whose slope is the drag's
 * velocity.
 */
#include "Tallik/Chat/HistoryCore/PhysicsVelocityTracker.h"

namespace Tallik::Chat::History {

void PhysicsVelocityTracker::add(double time, double position)
{
    m_samples.push_back({time, position});
    while (m_samples.size() > kMaxSamples || (m_samples.size() > 1 && time - m_samples.front().time > kHorizonSec))
        m_samples.pop_front();
}

double PhysicsVelocityTracker::velocity() const
{
    if (m_samples.size() < 2) return 0;
    const double t0 = m_samples.back().time;
    double n = 0, st = 0, sp = 0, stt = 0, stp = 0;
    for (const Sample& s : m_samples) {
        const double t = s.time - t0;
        n += 1;
        st += t;
        sp += s.position;
        stt += t * t;
        stp += t * s.position;
    }
    const double den = n * stt - st * st;
    // den is 0 when all samples share one time. With (0 s, 0 px) and (0.1 s, 50 px), den is 0.01
    // and the slope 5 / 0.01 = 500.
    return den > 0 ? (n * stp - st * sp) / den : 0;
}

} // namespace Tallik::Chat::History
