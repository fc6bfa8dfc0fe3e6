#pragma once
// TKD::ManualScheduler: a Scheduler on a clock that only advance() moves; timers due at the same
// time run in the order they were set. For tests and drivers.
#include "TKD/Scheduler.h"

#include <map>

namespace TKD {

class ManualScheduler : public Scheduler {
public:
    // A timer's function may own what cancels other timers when it goes (a widget kept for a
    // later disposal): each is destroyed outside the map.
    ~ManualScheduler() override
    {
        while (!m_timers.empty()) m_timers.extract(m_timers.begin());
    }
    Id every(int periodMs, std::function<void()> fn) override { return add(periodMs, std::move(fn), periodMs); }
    Id after(int delayMs, std::function<void()> fn) override { return add(delayMs, std::move(fn), 0); }
    void cancel(Id id) override
    {
        if (auto it = m_timers.find(id); it != m_timers.end()) m_timers.extract(it);
    }

    // Moves the clock by ms, running every timer that falls due on the way.
    void advance(uint64_t ms);
    uint64_t now() const { return m_now; }
    size_t active() const { return m_timers.size(); }

private:
    struct Timer {
        uint64_t due;
        int period; // 0: once
        std::function<void()> fn;
    };
    Id add(int delayMs, std::function<void()> fn, int period);

    uint64_t m_now = 0;
    Id m_next = 1;
    std::map<Id, Timer> m_timers;
};

} // namespace TKD
