/*
 * Runs posted tasks, blocking calls and repeating timers on the thread that calls run(), with an
 * eventfd to interrupt its poll. Senders queue work under m_lock and write to the eventfd; the
 * loop reads it, then serves blocking calls, posted messages and due timers in that order. The
 * functions it runs are called with m_lock released, so they may post or quit themselves. The
 * timer tables have no lock and belong to the loop's thread. Quitting clears m_running and wakes
 * the loop, which destroys its window and timers on the way out.
 */
#include "MessageLoop.h"

#include "Log/Log.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <exception>
#include <utility>

namespace QVCapture {

MessageLoop::MessageLoop() : m_timerSlots(16, nullptr), m_freeIds(16)
{
    // The free ids are a stack in the first m_capacity - m_timersInUse entries, with the top at
    // the end, so 15 is handed out first.
    for (uint32_t i = 0; i < m_capacity; ++i) m_freeIds[i] = i;
}

MessageLoop::~MessageLoop()
{
    killAllTimers();
    destroyCmdWindow();
}

void MessageLoop::createCmdWindow()
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_cmdWindow >= 0) return;
    m_cmdWindow = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_cmdWindow < 0) LOG_PNC("Can't create CMD window for message loop");
}

void MessageLoop::destroyCmdWindow()
{
    std::lock_guard<std::mutex> guard(m_lock);
    // Closed under the lock, so signal() can't write to a descriptor number that has since been
    // reused.
    if (m_cmdWindow >= 0) ::close(m_cmdWindow);
    m_cmdWindow = -1;
    m_posted.clear();
    // Calls sent to a window that is gone return unrun.
    for (SyncCall* call : m_syncCalls) call->done = true;
    m_syncCalls.clear();
    m_syncDone.notify_all();
}

bool MessageLoop::hasCmdWindow() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_cmdWindow >= 0;
}

bool MessageLoop::signal()
{
    if (m_cmdWindow < 0) return false;
    const uint64_t one = 1;
    return ::write(m_cmdWindow, &one, sizeof one) == sizeof one;
}

bool MessageLoop::takePosted(uint32_t& message)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_posted.empty()) return false;
    message = m_posted.front();
    m_posted.pop_front();
    return true;
}

void MessageLoop::postCall(Task task)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_tasks.push_back(std::move(task));
    if (m_cmdWindow < 0) return; // queued until a later post wakes the loop
    // Signal and message go out under one lock hold: a loop woken by the write blocks in
    // takePosted until the message is queued.
    if (signal())
        m_posted.push_back(WMU_WAKEUP);
    else
        LOG_FLT("Can't Post WMU_WAKEUP Message: 0x%08X", static_cast<unsigned>(errno));
}

void MessageLoop::sendCall(const Task& task)
{
    // Waiting here on the loop's own thread would block the only thread that can serve the call.
    if (m_loopThread.load() == std::this_thread::get_id()) {
        dispatch(WMU_SYNC_CALL, 0, reinterpret_cast<intptr_t>(&task));
        return;
    }
    SyncCall call{&task};
    std::unique_lock<std::mutex> guard(m_lock);
    if (m_cmdWindow < 0) return;
    m_syncCalls.push_back(&call);
    signal();
    m_syncDone.wait(guard, [&call] { return call.done; });
}

void MessageLoop::runSyncCalls()
{
    std::unique_lock<std::mutex> guard(m_lock);
    while (!m_syncCalls.empty()) {
        SyncCall* call = m_syncCalls.front();
        // Unlinked before the lock is released, because the task may itself post work, which needs
        // the lock.
        m_syncCalls.pop_front();
        guard.unlock();
        dispatch(WMU_SYNC_CALL, 0, reinterpret_cast<intptr_t>(call->task));
        guard.lock();
        // Once the lock is released after this, the caller may return and its SyncCall is gone, so
        // call must not be touched again.
        call->done = true;
        m_syncDone.notify_all();
    }
}

void MessageLoop::quit()
{
    // Cleared before the wake-up, so the woken loop finds it false. A quit before run() makes the
    // loop body be skipped.
    m_running = false;
    std::lock_guard<std::mutex> guard(m_lock);
    if (signal()) m_posted.push_back(WMU_QUIT);
}

void MessageLoop::drainTasks()
{
    std::unique_lock<std::mutex> guard(m_lock);
    // Empties the whole queue, so after three posts the first wake-up runs all three tasks and the
    // other two find nothing.
    while (!m_tasks.empty()) {
        Task task = std::move(m_tasks.front());
        m_tasks.pop_front();
        guard.unlock();
        try {
            task();
        } catch (const std::exception& e) {
            LOG_FLT("Exception MessageLoop PostCall handler: %s", e.what());
        }
        // Destroys the captures while the lock is free; a destructor that posts would otherwise
        // deadlock on m_lock.
        task = nullptr;
        guard.lock();
    }
}

bool MessageLoop::onCmdWindowMessage(Message& msg)
{
    switch (msg.message) {
    case WM_TIMER: {
        const uint32_t id = static_cast<uint32_t>(msg.wParam);
        // The range test comes first, as an id such as 100 in a table of 16 must not be used as an
        // index.
        Timer* t = id < m_capacity ? m_timerSlots[id] : nullptr;
        if (!t) {
            LOG_PNC("MessageLoop receive WM_TIMER event but timer %u not found", id);
            return true;
        }
        try {
            t->fn(id);
        } catch (const std::exception& e) {
            LOG_FLT("Exception MessageLoop timer handler: %s", e.what());
        }
        return true;
    }
    case WMU_WAKEUP: drainTasks(); return true;
    case WMU_QUIT: return true;
    default: return false;
    }
}

intptr_t MessageLoop::dispatch(uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    // Handled before onCmdWindowMessage, so overrides don't see blocking calls. lParam is a
    // borrowed Task pointer, valid while the sender waits.
    if (message == WMU_SYNC_CALL) {
        try {
            (*reinterpret_cast<const Task*>(lParam))();
        } catch (const std::exception& e) {
            LOG_FLT("Exception MessageLoop SyncCall handler: %s", e.what());
        }
        return 0;
    }
    Message msg{message, wParam, lParam, 0};
    try {
        if (onCmdWindowMessage(msg)) return msg.result;
    } catch (const std::exception& e) {
        LOG_FLT("Exception MessageLoop onCmdWindowMessage handler: %s", e.what());
    }
    return 0;
}

uint32_t MessageLoop::setTimer(uint32_t periodMs, TimerFn fn)
{
    auto* cell = new Timer{std::move(fn), std::chrono::milliseconds(periodMs),
                           std::chrono::steady_clock::now() + std::chrono::milliseconds(periodMs)};
    if (m_timersInUse == m_capacity) {
        m_capacity += m_growStep;
        m_timerSlots.resize(m_capacity, nullptr);
        m_freeIds.resize(m_capacity);
        // Growth happens only when the free stack is empty, so its start can be overwritten: at 16
        // in use, entries 0 to 15 become ids 16 to 31, and the next id is entry 32 - 17 = 15,
        // which holds 31.
        for (uint32_t i = 0; i < m_growStep; ++i) m_freeIds[i] = m_timersInUse + i;
    }
    ++m_timersInUse;
    const uint32_t id = m_freeIds[m_capacity - m_timersInUse];
    m_timerSlots[id] = cell;
    return id;
}

void MessageLoop::killTimer(uint32_t id)
{
    if (id >= m_capacity || !m_timerSlots[id]) return;
    delete m_timerSlots[id];
    m_timerSlots[id] = nullptr;
    // Pushes the id on top of the free stack, so the id killed last is the next one given out. The
    // index relies on the count before the decrement.
    m_freeIds[m_capacity - m_timersInUse] = id;
    --m_timersInUse;
}

void MessageLoop::killAllTimers()
{
    for (uint32_t id = 0; id < m_capacity; ++id) killTimer(id);
}

void MessageLoop::run()
{
    try {
        if (!hasCmdWindow()) createCmdWindow();
        onStarted();
    } catch (const std::exception& e) {
        LOG_FLT("Exception when starting MessageLoop: %s", e.what());
        return;
    }
    m_loopThread = std::this_thread::get_id();
    int fd;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        fd = m_cmdWindow;
    }
    while (m_running) {
        // The next due timer bounds the wait.
        auto now = std::chrono::steady_clock::now();
        // -1 lets poll wait without limit when no timer is set.
        int timeout = -1;
        for (uint32_t id = 0; id < m_capacity; ++id) {
            if (!m_timerSlots[id]) continue;
            // Rounded up: a wait cut short of the due time would come back to an undue timer and
            // spin on zero waits until it is due.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(m_timerSlots[id]->due - now).count();
            const int ms = left < 0 ? 0 : static_cast<int>(left);
            if (timeout < 0 || ms < timeout) timeout = ms;
        }
        pollfd p{fd, POLLIN, 0};
        m_waits.fetch_add(1, std::memory_order_relaxed);
        const int n = ::poll(fd >= 0 ? &p : nullptr, fd >= 0 ? 1 : 0, timeout);
        if (n > 0 && (p.revents & POLLIN)) {
            uint64_t count = 0;
            // Reading resets the counter, so several posts may show up as one wake-up; that is why
            // the queues are emptied below rather than one entry taken.
            if (::read(fd, &count, sizeof count) == sizeof count) {
                runSyncCalls();
                // Posted messages in posting order. The first one is what the wait returned, so it
                // is dispatched even when quit came meanwhile; running is tested after each.
                uint32_t message = 0;
                if (takePosted(message)) {
                    do {
                        dispatch(message);
                    } while (m_running && takePosted(message));
                }
            }
        }
        // No timer fires once quit has been seen.
        if (!m_running) break;
        now = std::chrono::steady_clock::now();
        for (uint32_t id = 0; id < m_capacity && m_running; ++id) {
            Timer* t = m_timerSlots[id];
            if (!t || t->due > now) continue;
            // Counted from now, not from the old due time: a 10 ms timer served 35 ms late fires
            // once, then again 10 ms later, with no burst to catch up.
            t->due = now + t->period;
            dispatch(WM_TIMER, id);
        }
    }
    onStopping();
    destroyCmdWindow();
    killAllTimers();
    // Reset last, so a sendCall made on this thread during teardown still runs directly.
    m_loopThread = std::thread::id();
}

} // namespace QVCapture
