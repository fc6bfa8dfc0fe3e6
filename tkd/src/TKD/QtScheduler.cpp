#include "TKD/QtScheduler.h"

namespace TKD {

Scheduler::Id QtScheduler::start(int ms, std::function<void()> fn, bool once)
{
    const Id id = m_next++;
    auto timer = std::make_unique<QTimer>();
    timer->setSingleShot(once);
    timer->setInterval(ms);
    QObject::connect(timer.get(), &QTimer::timeout, [this, id, once, fn = std::move(fn)] {
        const std::function<void()> run = fn; // the slot may end its own timer
        if (once) cancel(id);
        if (guard)
            guard(run);
        else
            run();
    });
    timer->start();
    m_timers[id] = std::move(timer);
    return id;
}

void QtScheduler::cancel(Id id)
{
    auto it = m_timers.find(id);
    if (it == m_timers.end()) return;
    // Deleted after the running slot, if any, has returned.
    QTimer* timer = it->second.release();
    timer->stop();
    timer->deleteLater();
    m_timers.erase(it);
}

} // namespace TKD
