/*
 * Answers where a fling is, how fast it moves and whether it rests, by picking friction or spring
 * anew for each question. The pick can replace the spring and move timeOffset, so x, dx and isDone
 * select the phase first and subtract the offset afterwards. Corrections are read from the
 * activity each time and can switch the phase between two frames.
 */
#include "Tallik/Chat/HistoryCore/ChatBouncingScrollSimulation.h"

#include "Tallik/Chat/HistoryCore/ChatBallisticScrollActivity.h"

#include <charconv>

namespace Tallik::Chat::History {

namespace {

// A double as the log lines print it: shortest round trip, integral values with ".0".
std::string printed(double v)
{
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    std::string s(buf, ec == std::errc() ? end : buf);
    // The letters catch exponents, inf and nan, which stay as they are: 1400 becomes 1400.0, while
    // 1e+30 is left alone.
    if (s.find_first_of(".eEin") == std::string::npos) s += ".0";
    return s;
}

} // namespace

ChatBouncingScrollSimulation::ChatBouncingScrollSimulation(double leadingExtent, double position,
                                                           PhysicsSpringDescription spring, PhysicsTolerance tolerance,
                                                           double trailingExtent, double velocity)
    : PhysicsSimulation(tolerance),
      velocity(velocity),
      leadingExtent(leadingExtent),
      trailingExtent(trailingExtent),
      spring(spring)
{
    // A start outside the range makes no friction phase, so the spring then serves the whole
    // fling. The activity is not set yet, so the correction counts as 0 here.
    if (position < leadingExtent || position > trailingExtent)
        createSpringSimulationIfNeed(position, 0);
    else
        frictionSimulation = std::make_unique<FrictionSimulation>(kDrag, position, velocity, tolerance, kDeceleration);
}

double ChatBouncingScrollSimulation::correction() const
{
    return activity ? activity->offsetCorrection : 0.0;
}

PhysicsSimulation& ChatBouncingScrollSimulation::simulation(double time)
{
    PhysicsSimulation* phase = springSimulation.get();
    if (frictionSimulation) {
        const double p = frictionSimulation->x(time);
        const double q = p + correction();
        // The friction curve decides even while the spring runs. With a trailing end of 1000,
        // friction at 1010 calls for the spring; after a correction of -50 it counts as 960 and
        // friction resumes. Dropping the spring lets a later exit start a new one.
        if (q >= leadingExtent && q <= trailingExtent) {
            timeOffset = 0;
            springSimulation.reset();
            phase = frictionSimulation.get();
        } else {
            createSpringSimulationIfNeed(p, time);
            phase = springSimulation.get();
        }
    }
    phase->tolerance = tolerance;
    return *phase;
}

void ChatBouncingScrollSimulation::createSpringSimulationIfNeed(double position, double time)
{
    // A running spring is kept, since restarting it at each query would hold it at its first
    // moment.
    if (springSimulation) return;
    timeOffset = time;
    const double v = frictionSimulation ? frictionSimulation->dx(time) : velocity;
    // The extents are where the list truly is; the phase runs in its own coordinates, which differ
    // from the list's by the corrections made so far, so the side is chosen and the spring aims in
    // the list's coordinates.
    const double corrected = position + correction();
    // With extents 0 and 1000, position 1030 and correction 20, the list is at 1050, so the spring
    // aims at 1000 - 20 = 980; adding the correction back ends at 1000.
    const double end = (corrected >= leadingExtent ? trailingExtent : leadingExtent) - correction();
    springSimulation = std::make_unique<ScrollSpringSimulation>(spring, position, end, v, tolerance);
}

double ChatBouncingScrollSimulation::x(double time)
{
    PhysicsSimulation& phase = simulation(time);
    return phase.x(time - timeOffset);
}

double ChatBouncingScrollSimulation::dx(double time)
{
    PhysicsSimulation& phase = simulation(time);
    return phase.dx(time - timeOffset);
}

bool ChatBouncingScrollSimulation::isDone(double time)
{
    PhysicsSimulation& phase = simulation(time);
    return phase.isDone(time - timeOffset);
}

std::string ChatBouncingScrollSimulation::toString() const
{
    return "ChatBouncingScrollSimulation(leadingExtent: " + printed(leadingExtent) +
           ", trailingExtent: " + printed(trailingExtent) + ")";
}

} // namespace Tallik::Chat::History
