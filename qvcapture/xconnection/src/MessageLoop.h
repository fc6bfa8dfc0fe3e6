#pragma once
// QVCapture::MessageLoop: the capture subsystem's message loop on one thread. Any thread posts tasks
// (postCall) and asks it to end (quit); repeating timers (setTimer) run on the loop's thread.
// The command window of the loop is an eventfd that signals its message queue: each post queues one
// wake-up (message 1025), quit the quit wake-up (1026); the loop takes them in posting order and
// tests running after each. A blocking sendCall delivers 1027 before the posted messages, and timers
// arrive as message 275 once none is queued, all through onCmdWindowMessage. The loop owns its
// tasks and timer functions; queued tasks that never ran are destroyed with it. Timer ids come
// from a stack: the first is 15, then 14 … 0, then 31 … 16 after the table grows by 16.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace QVCapture {

class MessageLoop {
public:
    static constexpr uint32_t WMU_WAKEUP = 1025;
    static constexpr uint32_t WMU_QUIT = 1026;
    static constexpr uint32_t WMU_SYNC_CALL = 1027;
    static constexpr uint32_t WM_TIMER = 275;

    struct Message {
        uint32_t message = 0;
        uintptr_t wParam = 0;
        intptr_t lParam = 0;
        intptr_t result = 0;
    };
    using Task = std::function<void()>;
    using TimerFn = std::function<void(uint32_t)>;

    MessageLoop();
    MessageLoop(const MessageLoop&) = delete;
    MessageLoop& operator=(const MessageLoop&) = delete;

    // Creates the command window; posts wake the loop from here on.
    virtual void createCmdWindow();
    // True when handled: timers, wake-ups and the quit wake-up.
    virtual bool onCmdWindowMessage(Message& msg);
    virtual void onStarted() {}
    virtual void onStopping() {}
    virtual ~MessageLoop();
    // Runs the loop on the calling thread until quit.
    virtual void run();

    void postCall(Task task);
    // Any thread: runs task on the loop's thread and returns once it ran (at once on the loop's
    // own thread). Without a command window, or once the loop ended, it returns without running.
    void sendCall(const Task& task);
    // Loop thread only.
    uint32_t setTimer(uint32_t periodMs, TimerFn fn);
    // Not from the timer's own function.
    void killTimer(uint32_t id);
    void killAllTimers();
    uint32_t timerCount() const noexcept { return m_timersInUse; }
    void quit();

    bool hasCmdWindow() const;
    bool isRunning() const noexcept { return m_running; }
    // How often the loop has waited for its wake-ups and timers so far.
    uint64_t waits() const noexcept { return m_waits.load(std::memory_order_relaxed); }
    // Delivers one message to the command window's procedure (tests, and the loop itself).
    intptr_t dispatch(uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0);

protected:
    std::atomic<bool> m_running{true};
    int m_cmdWindow = -1;
    mutable std::mutex m_lock;

private:
    struct Timer {
        TimerFn fn;
        std::chrono::milliseconds period{0};
        std::chrono::steady_clock::time_point due;
    };
    struct SyncCall {
        const Task* task;
        bool done = false;
    };
    void drainTasks();
    // Runs the synchronous calls that wait (the loop's thread).
    void runSyncCalls();
    // Under m_lock: signals the command window; false when there is none or the write failed.
    bool signal();
    // The oldest posted message; false when none is queued.
    bool takePosted(uint32_t& message);
    void destroyCmdWindow();

    std::vector<Timer*> m_timerSlots;
    std::vector<uint32_t> m_freeIds;
    uint32_t m_capacity = 16;
    uint32_t m_timersInUse = 0;
    const uint32_t m_growStep = 16;
    std::deque<Task> m_tasks;
    // Messages posted to the command window, oldest first.
    std::deque<uint32_t> m_posted;
    std::deque<SyncCall*> m_syncCalls;
    std::condition_variable m_syncDone;
    std::atomic<std::thread::id> m_loopThread{};
    std::atomic<uint64_t> m_waits{0};
};

} // namespace QVCapture
