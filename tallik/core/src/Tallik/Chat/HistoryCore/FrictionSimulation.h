#pragma once
// Tallik::Chat::History::FrictionSimulation: a motion slowed by drag and by a constant
// deceleration: velocity v * drag^t - sign(v) * deceleration * t until it reaches 0 at finalTime,
// then at rest. Owned by the simulation that runs it; the UI thread.
#include "Tallik/Chat/HistoryCore/PhysicsSimulation.h"

namespace Tallik::Chat::History {

class FrictionSimulation : public PhysicsSimulation {
public:
    // drag: the fraction of the velocity left after one second of drag alone (0 < drag < 1);
    // constantDeceleration in pixels per second squared, against the direction of velocity.
    FrictionSimulation(double drag, double position, double velocity, PhysicsTolerance tolerance = {},
                       double constantDeceleration = 0);

    double x(double time) override;
    double dx(double time) override;
    bool isDone(double time) override;

    // Where the motion comes to rest.
    double finalX() const;
    // The time at which the velocity reaches 0; infinite without a constant deceleration.
    double finalTime() const { return m_finalTime; }

private:
    double position(double time) const;
    double velocityAt(double time) const;

    double m_drag;
    double m_dragLog;
    double m_x;
    double m_v;
    double m_deceleration; // signed: along the velocity
    double m_finalTime;
};

} // namespace Tallik::Chat::History
