#pragma once
// Tallik::Chat::History::ScrollSpringSimulation: a damped spring pulling a position toward an end;
// once within the tolerance's distance and velocity it reports the end itself. Owned by the
// simulation that runs it; the UI thread.
#include "Tallik/Chat/HistoryCore/PhysicsSimulation.h"
#include "Tallik/Chat/HistoryCore/PhysicsSpringDescription.h"

namespace Tallik::Chat::History {

class ScrollSpringSimulation : public PhysicsSimulation {
public:
    ScrollSpringSimulation(PhysicsSpringDescription spring, double start, double end, double velocity,
                           PhysicsTolerance tolerance = {});

    double x(double time) override;
    double dx(double time) override;
    bool isDone(double time) override;

    double end() const { return m_end; }

private:
    enum class Damping { critical, over, under };
    // The displacement from the end, and its derivative.
    double offset(double time) const;
    double velocity(double time) const;

    double m_end;
    Damping m_kind;
    double m_r1 = 0; // decay rate (critical, under) or the first root (over)
    double m_r2 = 0; // the second root (over) or the angular frequency (under)
    double m_c1 = 0;
    double m_c2 = 0;
};

} // namespace Tallik::Chat::History
