/*
 * Runs the loop that writes out queued handlers. The ring and the wait flags are guarded by the
 * logger lock; enqueue() and urge() merely record that a wake-up is due, and wakeIfDue() sends it
 * after the lock is released. run() empties the ring, then sleeps until there is work or waits out
 * the gather time. stop() clears m_running, wakes the thread and joins it after its last passes.
 */
#include "Log/AsyncThread.h"

#include "Exception.h"
#include "Log/AsyncHandler.h"
#include "Log/Log.h"
#include "Utils/functions.h"

#include <cstdio>
#include <exception>
#include <future>

#include <pthread.h>

namespace Log {

AsyncThread::AsyncThread(std::mutex* loggerLock) : m_lock(loggerLock), m_ring(kInitialSize, nullptr) {}

AsyncThread::~AsyncThread()
{
    if (!isWriterThread()) stop();
}

bool AsyncThread::isWriterThread() const noexcept
{
    // Relaxed order is enough, since the writer compares its id with a value it stored itself.
    return std::this_thread::get_id() == m_writerId.load(std::memory_order_relaxed);
}

void AsyncThread::start()
{
    std::lock_guard<std::mutex> control(m_control);
    if (m_thread.joinable() || m_joined) return;
    {
        // Taken here, so the caller of start() must not hold the logger lock.
        std::lock_guard<std::mutex> lock(*m_lock);
        m_running = true;
    }
    // The shared state outlives whichever side is done with it last.
    std::promise<void> arrived;
    std::future<void> started = arrived.get_future();
    m_thread = std::thread([this, arrived = std::move(arrived)]() mutable {
        m_writerId.store(std::this_thread::get_id(), std::memory_order_relaxed);
        Logger::setThreadName("ALOG");
        LOG_INF("Started");
        arrived.set_value();
        // Disk writes never compete with the threads that log.
        Utils::setThreadPriority(pthread_self(), 1);
        run();
    });
    started.wait();
}

void AsyncThread::enqueue(AsyncHandler* handler)
{
    if (m_count == m_ring.size()) {
        std::vector<AsyncHandler*> grown(m_ring.size() + kGrowBy, nullptr);
        // Unrolls the ring so the oldest entry comes first. With 128 entries and the head at 100,
        // slot 100 moves to 0 and slot 99 to 127; the new handler then lands in slot 128 of 192.
        for (size_t i = 0; i < m_count; ++i) grown[i] = m_ring[(m_head + i) % m_ring.size()];
        m_ring.swap(grown);
        m_head = 0;
    }
    m_ring[(m_head + m_count) % m_ring.size()] = handler;
    ++m_count;
    if (m_waiting) {
        m_waiting = false;
        m_wakeDue.store(true, std::memory_order_relaxed);
    }
}

void AsyncThread::urge()
{
    // Also set while the writer is busy, so that run() skips the gather wait after that pass.
    m_urgent = true;
    if (m_gathering) {
        m_gathering = false;
        m_wakeDue.store(true, std::memory_order_relaxed);
    }
}

AsyncHandler* AsyncThread::pop()
{
    AsyncHandler* h = m_ring[m_head];
    m_ring[m_head] = nullptr;
    m_head = (m_head + 1) % m_ring.size();
    --m_count;
    return h;
}

bool AsyncThread::drainAll(std::unique_lock<std::mutex>& lock)
{
    const bool any = m_count != 0;
    while (m_count) {
        AsyncHandler* h = pop();
        bool reopen = h->takePending();
        lock.unlock();
        // An exception must not leave this block: the lock is released here, and one escaping the
        // thread function would end the process.
        try {
            h->writeTaken(reopen);
        } catch (const std::exception& e) {
            std::printf("Failed write/reopen logs: %s\n", e.what());
            std::fflush(stdout);
        } catch (...) {
            std::printf("Failed write/reopen logs: UNKNOWN\n");
            std::fflush(stdout);
        }
        lock.lock();
    }
    return any;
}

void AsyncThread::run()
{
    std::unique_lock<std::mutex> lock(*m_lock);
    bool gathered = false;
    for (;;) {
        m_urgent = false;
        const bool wrote = drainAll(lock);
        if (!m_running) break;
        // With 200 ms, passes ending at 0 and 150 start gathering until 350. The pass at 350 is no
        // longer under 200 ms from the last, so gathering goes on only if it wrote something.
        const auto now = std::chrono::steady_clock::now();
        // Woken again soon after the last pass, or a gathered pass that found lines: they come often.
        const bool often = m_gather.count() > 0 && ((m_lastPass && now - *m_lastPass < m_gather) || (gathered && wrote));
        m_lastPass = now;
        gathered = often;
        if (often) {
            if (!m_urgent) {
                m_gathering = true;
                m_wake.wait_until(lock, now + m_gather, [this] { return m_urgent || !m_running; });
                m_gathering = false;
            }
            continue;
        }
        m_waiting = true;
        // The lock has been held since the ring was seen empty, so no handler can slip in
        // unnoticed. A spurious wake-up only costs an empty pass.
        m_wake.wait(lock);
        m_waiting = false;
    }
    // Logging takes the logger lock, so holding it across these messages would deadlock.
    lock.unlock();
    LOG_INF("Flush async logs ...");
    lock.lock();
    drainAll(lock);
    lock.unlock();
    LOG_INF("Stop ..");
    // The stop record itself, and anything logged since the last pass.
    lock.lock();
    drainAll(lock);
}

void AsyncThread::stop()
{
    if (isWriterThread()) throwException("Log::AsyncThread::stop called on the writer thread");
    std::lock_guard<std::mutex> control(m_control);
    {
        // Without the lock the change could fall between the writer's check and its wait, and the
        // wake-up would be lost.
        std::lock_guard<std::mutex> lock(*m_lock);
        m_running = false;
    }
    m_wake.notify_all();
    if (m_thread.joinable()) {
        m_thread.join();
        m_joined = true;
        // Thread ids may be reused after a join, and a later thread must not be taken for the
        // writer.
        m_writerId.store(std::thread::id(), std::memory_order_relaxed);
    }
}

} // namespace Log
