#pragma once
// Tallik::Chat::History::PhysicsSimulation: a one-dimensional motion over time (seconds since its
// start): position x, velocity dx and whether it has come to rest within its tolerance.
// Owned by whoever runs it; the UI thread.
#include "Tallik/Chat/HistoryCore/PhysicsTolerance.h"

namespace Tallik::Chat::History {

class PhysicsSimulation {
public:
    explicit PhysicsSimulation(PhysicsTolerance tolerance = {}) : tolerance(tolerance) {}
    virtual ~PhysicsSimulation() = default;

    virtual double x(double time) = 0;
    virtual double dx(double time) = 0;
    virtual bool isDone(double time) = 0;

    PhysicsTolerance tolerance;
};

} // namespace Tallik::Chat::History
