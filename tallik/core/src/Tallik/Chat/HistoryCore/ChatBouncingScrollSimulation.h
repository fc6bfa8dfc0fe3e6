#pragma once
// Tallik::Chat::History::ChatBouncingScrollSimulation: the fling of the history. A friction phase
// (drag 0.135, constant deceleration 1400) while the position, corrected by what the history
// shifted during the fling, stays in the scroll range; a spring toward the nearer end from the
// moment a frame finds it outside; back to the friction, on its own time base, once it returns.
// Made and owned by the ballistic activity's position; the UI thread.
#include "Tallik/Chat/HistoryCore/FrictionSimulation.h"
#include "Tallik/Chat/HistoryCore/ScrollSpringSimulation.h"

#include <memory>
#include <string>

namespace Tallik::Chat::History {

class ChatBallisticScrollActivity;

class ChatBouncingScrollSimulation : public PhysicsSimulation {
public:
    static constexpr double kDrag = 0.135;
    static constexpr double kDeceleration = 1400;

    ChatBouncingScrollSimulation(double leadingExtent, double position, PhysicsSpringDescription spring,
                                 PhysicsTolerance tolerance, double trailingExtent, double velocity);

    double x(double time) override;
    double dx(double time) override;
    bool isDone(double time) override;

    std::string toString() const;

    // The fling that runs this simulation; its offsetCorrection enters the range test.
    ChatBallisticScrollActivity* activity = nullptr;
    const double velocity;
    const double leadingExtent;
    const double trailingExtent;
    const PhysicsSpringDescription spring;
    std::unique_ptr<FrictionSimulation> frictionSimulation;
    std::unique_ptr<ScrollSpringSimulation> springSimulation;
    // When the current phase began.
    double timeOffset = 0;

private:
    PhysicsSimulation& simulation(double time);
    void createSpringSimulationIfNeed(double position, double time);
    double correction() const;
};

} // namespace Tallik::Chat::History
