/*
 * Runs queued closures one at a time on the thread that calls drain. The running task stays at the
 * front until it ends, so a post made meanwhile finds a non-empty queue and skips wake; the loop
 * in runTasks picks it up.
 */
#include "Qorvane/ATaskThread.h"

#include "Log/Log.h"
#include "Qorvane/SyncTask.h"

#include <exception>

namespace Qorvane {

ATaskThread::ATaskThread() = default;

ATaskThread::~ATaskThread() = default;

void ATaskThread::post(Task task)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const bool wasEmpty = m_tasks.empty();
    m_tasks.push_back(std::move(task));
    if (wasEmpty) wake();
}

void ATaskThread::runTasks(std::unique_lock<std::mutex>& lock)
{
    while (!m_tasks.empty() && m_running) {
        // The reference survives posts made while unlocked, since appending to a deque does not
        // move its elements.
        Task& task = m_tasks.front();
        lock.unlock();
        try {
            if (!task) throw std::bad_function_call();
            task();
        } catch (const std::exception& e) {
            LOG_PNC("Exception in DEC task: %s", e.what());
        }
        lock.lock();
        m_tasks.pop_front();
    }
}

void ATaskThread::drain()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    runTasks(lock);
}

bool ATaskThread::sync(std::chrono::milliseconds timeout)
{
    auto barrier = RefObj::Ptr<SyncTask>::adopt(new SyncTask());
    // The task holds its own reference, so the barrier outlives a caller that timed out.
    post([barrier]() mutable {
        barrier->wait();
        barrier = nullptr;
    });
    if (barrier->wait(timeout)) return true;
    LOG_WRN("ATaskThread[%p]::sync() - the queue did not run within %lld ms", static_cast<void*>(this),
            static_cast<long long>(timeout.count()));
    return false;
}

} // namespace Qorvane
