#pragma once
// TKE::TaskFifo: a spin-locked singly linked FIFO of tasks. Any thread appends; one thread drains
// with runAll(). append() reports whether the FIFO was idle (drained, nothing appended since), so
// the owner wakes its consumer once per burst. The lock covers only the pointer stores.
#include <atomic>
#include <cstdint>
#include <functional>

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
    struct Node {
        Task task;
        Node* next = nullptr;
    };

    void lock() noexcept;
    void unlock() noexcept { m_lock.store(0, std::memory_order_release); }
    static void runTask(Task& task) noexcept;

    Node* m_head = nullptr;
    Node* m_tail = nullptr;
    std::atomic<uint32_t> m_lock{0};
    std::atomic<bool> m_idle{true};
};

} // namespace TKE
