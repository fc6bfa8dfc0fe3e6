#pragma once
// TKD::Scheduler: the timers of one UI instance. The program's runs on QTimer; tests use
// ManualScheduler, whose clock they move. Thread: its UI thread only.
#include <cstdint>
#include <functional>

namespace TKD {

class Scheduler {
public:
    using Id = uint64_t;
    virtual ~Scheduler() = default;
    // Runs fn every periodMs until cancelled; the first run after one period.
    virtual Id every(int periodMs, std::function<void()> fn) = 0;
    // Runs fn once after delayMs (0: on the next turn of the event loop).
    virtual Id after(int delayMs, std::function<void()> fn) = 0;
    virtual void cancel(Id id) = 0;
};

} // namespace TKD
