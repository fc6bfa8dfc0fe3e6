#include "Qorvane/ATaskThread.h"

#include "Log/Log.h"

#include <condition_variable>
#include <exception>
#include <memory>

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
    // The worker only signals: a caller that gave up never leaves the worker blocked.
    struct Done {
        std::mutex mutex;
        std::condition_variable cv;
        bool done = false;
    };
    auto done = std::make_shared<Done>();
    post([done] {
        std::lock_guard<std::mutex> lock(done->mutex);
        done->done = true;
        done->cv.notify_all();
    });
    std::unique_lock<std::mutex> lock(done->mutex);
    if (done->cv.wait_for(lock, timeout, [&] { return done->done; })) return true;
    LOG_WRN("ATaskThread[%p]::sync() - the queue did not run within %lld ms", static_cast<void*>(this),
            static_cast<long long>(timeout.count()));
    return false;
}

} // namespace Qorvane
