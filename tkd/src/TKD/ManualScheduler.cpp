#include "TKD/ManualScheduler.h"

namespace TKD {

Scheduler::Id ManualScheduler::add(int delayMs, std::function<void()> fn, int period)
{
    const Id id = m_next++;
    m_timers[id] = Timer{m_now + static_cast<uint64_t>(delayMs > 0 ? delayMs : 0), period, std::move(fn)};
    return id;
}

void ManualScheduler::advance(uint64_t ms)
{
    const uint64_t end = m_now + ms;
    for (;;) {
        // The earliest due timer; ids break ties in setting order.
        auto next = m_timers.end();
        for (auto it = m_timers.begin(); it != m_timers.end(); ++it)
            if (it->second.due <= end && (next == m_timers.end() || it->second.due < next->second.due)) next = it;
        if (next == m_timers.end()) break;
        m_now = next->second.due;
        std::function<void()> fn = next->second.fn;
        if (next->second.period > 0)
            next->second.due += static_cast<uint64_t>(next->second.period);
        else
            m_timers.erase(next);
        fn();
    }
    m_now = end;
}

} // namespace TKD
