/*
 * Counts holders and queues the signals of those who must wait. Each successful acquire needs one
 * release.
 */
#include "Tallik/Utils/Semaphore.h"

#include "TKD/UiContext.h"

namespace Tallik::Utils {

Semaphore::Signal::Ptr Semaphore::acquire()
{
    auto s = Signal::make();
    if (m_count < m_maxCount) {
        ++m_count;
        s->complete({});
    } else {
        m_waiters.push_back(s);
    }
    return s;
}

void Semaphore::release()
{
    if (m_count < 1) {
        m_ctx.log.error("Semaphore: unexpected release method call");
        return;
    }
    if (m_waiters.empty()) {
        --m_count;
        return;
    }
    // m_count stays unchanged because the hold moves to the next waiter. It leaves the queue
    // before its signal completes, so a continuation that calls acquire or release finds the queue
    // up to date.
    Signal::Ptr next = std::move(m_waiters.front());
    m_waiters.pop_front();
    next->complete({});
}

} // namespace Tallik::Utils
