/*
 * Solves the damped spring equation once, in the constructor, then evaluates the closed form at
 * whatever time is asked, so no step error builds up and calls may come in any order. The sign of
 * the discriminant picks one of three forms, and offset() and velocity() must read the constants
 * by the same form. Motion is held as displacement from the end, which x() adds back.
 */
#include "Tallik/Chat/HistoryCore/ScrollSpringSimulation.h"

#include <cmath>

namespace Tallik::Chat::History {

ScrollSpringSimulation::ScrollSpringSimulation(PhysicsSpringDescription spring, double start, double end,
                                               double velocity, PhysicsTolerance tolerance)
    : PhysicsSimulation(tolerance), m_end(end)
{
    // m x'' + c x' + k x = 0 for the displacement x from the end, x(0) = start - end, x'(0) = velocity.
    const double m = spring.mass;
    const double c = spring.damping;
    const double k = spring.stiffness;
    const double x0 = start - end;
    // Mass 0.5, stiffness 100 and damping 15.556 give about 242 - 200 = 42, the overdamped case,
    // with roots near -22.04 and -9.08. Mass must not be 0, since each form divides by 2 * m.
    const double discriminant = c * c - 4 * m * k;
    // Within rounding of critical damping the two other forms lose all precision.
    if (std::abs(discriminant) <= 1e-9 * (c * c + 4 * m * k)) {
        m_kind = Damping::critical;
        m_r1 = -c / (2 * m);
        m_c1 = x0;
        m_c2 = velocity - m_r1 * x0;
    } else if (discriminant > 0) {
        m_kind = Damping::over;
        m_r1 = (-c - std::sqrt(discriminant)) / (2 * m);
        m_r2 = (-c + std::sqrt(discriminant)) / (2 * m);
        // Solves c1 + c2 = x0 and r1 * c1 + r2 * c2 = velocity, the position and speed at time 0.
        m_c2 = (velocity - m_r1 * x0) / (m_r2 - m_r1);
        m_c1 = x0 - m_c2;
    } else {
        m_kind = Damping::under;
        m_r1 = -c / (2 * m);
        m_r2 = std::sqrt(-discriminant) / (2 * m);
        m_c1 = x0;
        m_c2 = (velocity - m_r1 * x0) / m_r2;
    }
}

double ScrollSpringSimulation::offset(double t) const
{
    switch (m_kind) {
    case Damping::critical: return (m_c1 + m_c2 * t) * std::exp(m_r1 * t);
    case Damping::over: return m_c1 * std::exp(m_r1 * t) + m_c2 * std::exp(m_r2 * t);
    case Damping::under: return std::exp(m_r1 * t) * (m_c1 * std::cos(m_r2 * t) + m_c2 * std::sin(m_r2 * t));
    }
    return 0;
}

double ScrollSpringSimulation::velocity(double t) const
{
    switch (m_kind) {
    case Damping::critical: return std::exp(m_r1 * t) * (m_c2 + m_r1 * (m_c1 + m_c2 * t));
    case Damping::over: return m_c1 * m_r1 * std::exp(m_r1 * t) + m_c2 * m_r2 * std::exp(m_r2 * t);
    case Damping::under: {
        const double e = std::exp(m_r1 * t);
        const double cs = std::cos(m_r2 * t);
        const double sn = std::sin(m_r2 * t);
        return e * ((m_c1 * m_r1 + m_c2 * m_r2) * cs + (m_c2 * m_r1 - m_c1 * m_r2) * sn);
    }
    }
    return 0;
}

double ScrollSpringSimulation::x(double time)
{
    return isDone(time) ? m_end : m_end + offset(time);
}

double ScrollSpringSimulation::dx(double time)
{
    return velocity(time);
}

bool ScrollSpringSimulation::isDone(double time)
{
    // Both tests are needed: an underdamped spring crosses its end at speed, and a spring turning
    // round away from the end has no velocity for a moment.
    return std::abs(offset(time)) < tolerance.distance && std::abs(velocity(time)) < tolerance.velocity;
}

} // namespace Tallik::Chat::History
