#pragma once
// TKE::TaskFifo: a FIFO of tasks. Any thread appends; one thread drains with runAll(), which takes
// the whole backlog out under one lock and runs it outside, so the lock is held for a move per
// task on the producer side and for a swap per batch on the consumer side; the two vectors keep
// their storage, so a steady stream allocates nothing beyond the tasks' own captures. append()
// reports whether the FIFO was idle (drained, nothing appended since), so the owner wakes its
// consumer once per burst.
#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

namespace TKE {

class TaskFifo {
public:
    using Task = std::function<void()>;

    TaskFifo() noexcept = default;
    TaskFifo(const TaskFifo&) = delete;
    TaskFifo& operator=(const TaskFifo&) = delete;
    // Destroys every queued task without running it.
    ~TaskFifo();

    // Appends a copy of task; true when the FIFO was idle before (the caller wakes the consumer).
    bool append(Task task);
    // Runs every task, including those appended meanwhile, on the calling thread; exceptions of
    // a task are logged and the next task runs. Leaves the FIFO idle.
    void runAll();
    // Destroys every queued task without running it (the idle flag is unchanged).
    void clear();

    bool isIdle() const noexcept { return m_idle.load(std::memory_order_acquire); }

private:
    static void runTask(Task& task) noexcept;

    std::mutex m_mutex;
    std::vector<Task> m_tasks; // appended, not yet taken by runAll (m_mutex)
    std::vector<Task> m_batch; // the batch runAll runs (consumer thread only)
    std::atomic<bool> m_idle{true};
};

} // namespace TKE
