#pragma once
// Qorvane::ATaskThread: the ordered task queue behind every worker of the screen-share client.
// Tasks run one at a time in posting order on the worker a derived class supplies (wake). post and
// sync may be called from any thread; a task may post further tasks. Reference counted.
#include "RefObj.h"

#include <chrono>
#include <deque>
#include <functional>
#include <mutex>

namespace Qorvane {

class ATaskThread : public RefObj {
public:
    using Task = std::function<void()>;

    ATaskThread();
    ~ATaskThread() override;

    void post(Task task);
    // Runs the queued tasks on the calling thread (the worker's body when woken).
    void drain();
    // Waits until every task posted before has run; false when that took longer than timeout
    // (a worker that stopped or never ran).
    bool sync(std::chrono::milliseconds timeout = std::chrono::seconds(5));

    bool running() const noexcept { return m_running != 0; }

protected:
    // Called with the queue lock held when a task went into an empty queue.
    virtual void wake() = 0;
    // Runs tasks while any are queued and running is set; called and returns with lock held.
    void runTasks(std::unique_lock<std::mutex>& lock);

    uint32_t m_running = 1;
    std::deque<Task> m_tasks;
    std::mutex m_mutex;
};

} // namespace Qorvane
