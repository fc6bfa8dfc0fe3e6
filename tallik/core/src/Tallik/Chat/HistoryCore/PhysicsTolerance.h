#pragma once
// Tallik::Chat::History::PhysicsTolerance: how close a simulation must come to its target before
// it counts as done: distance in pixels, time in seconds, velocity in pixels per second.
// A plain value; any thread.

namespace Tallik::Chat::History {

struct PhysicsTolerance {
    double distance = 1e-3;
    double time = 1e-3;
    double velocity = 1e-3;

    // The tolerance of the scroll physics on a screen of the given device pixel ratio: one device
    // pixel, and the velocity that moves one device pixel in 50 ms.
    static PhysicsTolerance forScroll(double devicePixelRatio)
    {
        const double dpr = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
        return PhysicsTolerance{.distance = 1.0 / dpr, .time = 1e-3, .velocity = 1.0 / (0.050 * dpr)};
    }
};

} // namespace Tallik::Chat::History
