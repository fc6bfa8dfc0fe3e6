#pragma once
// TKD::QtScheduler: Scheduler over QTimer objects it owns.
#include "TKD/Scheduler.h"

#include <QTimer>

#include <functional>
#include <map>
#include <memory>

namespace TKD {

class QtScheduler : public Scheduler {
public:
    ~QtScheduler() override
    {
        while (!m_timers.empty()) cancel(m_timers.begin()->first);
    }
    Id every(int periodMs, std::function<void()> fn) override { return start(periodMs, std::move(fn), false); }
    Id after(int delayMs, std::function<void()> fn) override { return start(delayMs, std::move(fn), true); }
    void cancel(Id id) override;
    // Runs every task; what a task throws is its to report. None: tasks run bare.
    std::function<void(const std::function<void()>&)> guard;

private:
    Id start(int ms, std::function<void()> fn, bool once);

    Id m_next = 1;
    std::map<Id, std::unique_ptr<QTimer>> m_timers;
};

} // namespace TKD
