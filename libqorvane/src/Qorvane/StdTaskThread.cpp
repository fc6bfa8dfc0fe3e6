/*
 * Runs queued tasks on one owned thread, which sleeps on the condition variable while the queue is
 * empty and leaves its loop once stop clears m_running.
 */
#include "Qorvane/StdTaskThread.h"

#include "Exception.h"
#include "Log/Log.h"
#include "Log/Logger.h"

#include <deque>
#include <mutex>

namespace Qorvane {

StdTaskThread::StdTaskThread(std::string name) : m_name(std::move(name)) {}

StdTaskThread::~StdTaskThread()
{
    // The worker's own release() can be the last one and land here on that very thread, which
    // cannot join itself; destroying a joinable std::thread would terminate the process.
    if (m_thread.joinable()) m_thread.detach();
}

void StdTaskThread::start()
{
    addRef();
    try {
        m_thread = std::thread([this] {
            body();
            release();
        });
    } catch (...) {
        release();
        throw;
    }
}

void StdTaskThread::wake()
{
    m_cv.notify_one();
}

void StdTaskThread::stop(bool join)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Changed under the mutex so the worker cannot miss the notification between testing the
        // flag and starting to wait.
        m_running = 0;
    }
    m_cv.notify_all();
    if (!join || !m_thread.joinable()) return;
    if (m_thread.get_id() == std::this_thread::get_id()) throw Exception("boost thread: trying joining itself");
    m_thread.join();
}

void StdTaskThread::body()
{
    Log::Logger::setThreadName(m_name.c_str());
    LOG_INF("Started");
    std::unique_lock<std::mutex> lock(m_mutex);
    while (m_running) {
        if (!m_tasks.empty())
            runTasks(lock);
        else
            m_cv.wait(lock);
    }
    // Dropped without the lock: a task's captures may post here or release what takes it.
    std::deque<Task> left;
    left.swap(m_tasks);
    lock.unlock();
    while (!left.empty()) {
        LOG_PNC("Tasks queue is not empty");
        left.pop_front();
    }
    LOG_INF("Finished");
}

} // namespace Qorvane
