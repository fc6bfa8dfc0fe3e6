#pragma once
// Tallik::Chat::History::PhysicsSpringDescription: mass, stiffness and damping coefficient of a
// damped spring. A plain value; any thread.
#include <cmath>

namespace Tallik::Chat::History {

struct PhysicsSpringDescription {
    double mass = 1.0;
    double stiffness = 100.0;
    double damping = 20.0;

    // The spring whose damping is ratio times the critical damping 2 * sqrt(mass * stiffness).
    static PhysicsSpringDescription withDampingRatio(double mass, double stiffness, double ratio)
    {
        return PhysicsSpringDescription{.mass = mass,
                                        .stiffness = stiffness,
                                        .damping = ratio * 2.0 * std::sqrt(mass * stiffness)};
    }

    // The spring of the scroll physics: mass 0.5, stiffness 100, damping ratio 1.1 (slightly
    // overdamped, so an overscrolled list settles back without swinging past its end).
    static PhysicsSpringDescription forScroll() { return withDampingRatio(0.5, 100.0, 1.1); }
};

} // namespace Tallik::Chat::History
