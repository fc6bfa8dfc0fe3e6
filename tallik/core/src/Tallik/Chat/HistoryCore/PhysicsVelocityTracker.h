#pragma once
// Tallik::Chat::History::PhysicsVelocityTracker: the velocity of a drag from its recent samples:
// the least-squares slope of position over time across the last 100 ms (at most 20 samples).
// Owned by the view that feeds it; the UI thread.
#include <cstddef>
#include <deque>

namespace Tallik::Chat::History {

class PhysicsVelocityTracker {
public:
    static constexpr double kHorizonSec = 0.1;
    static constexpr std::size_t kMaxSamples = 20;

    // A sample: time in seconds, position in pixels.
    void add(double time, double position);
    // Pixels per second; 0 with fewer than two samples in the horizon.
    double velocity() const;
    void reset() { m_samples.clear(); }

private:
    struct Sample {
        double time;
        double position;
    };
    std::deque<Sample> m_samples;
};

} // namespace Tallik::Chat::History
