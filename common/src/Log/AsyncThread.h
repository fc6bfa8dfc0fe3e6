#pragma once
// Log::AsyncThread: the writer thread "ALOG" of one logger. Handlers queue themselves (at most
// once each) with the logger lock held; the thread takes their text under that lock and writes
// it without the lock. Owned by the logger; start() and stop() may be called from any thread
// except the writer itself.
// Lines that come often are gathered: once the writer was woken twice within the gather time, it
// waits that long before its next pass and is not woken by each new line meanwhile, only by an
// urgent one (a warning or worse, a reopen request) or by stop(). A line that follows a quiet spell
// wakes it at once, as does every line when the gather time is zero.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace Log {

class AsyncHandler;

class AsyncThread {
public:
    explicit AsyncThread(std::mutex* loggerLock);
    ~AsyncThread();
    AsyncThread(const AsyncThread&) = delete;
    AsyncThread& operator=(const AsyncThread&) = delete;

    // Starts the thread and returns once it runs; does nothing once a thread was started, also
    // after it was stopped: a stopped writer stays stopped.
    void start();
    // Queues the handler; logger lock held. The caller then calls wakeIfDue() once it has
    // released the lock, so the woken thread does not at once block on that lock.
    void enqueue(AsyncHandler* handler);
    // Logger lock held: a line that must not wait for the gather time is pending.
    void urge();
    void wakeIfDue()
    {
        if (m_wakeDue.load(std::memory_order_relaxed) && m_wakeDue.exchange(false)) m_wake.notify_one();
    }
    // Writes everything queued, then ends the thread and joins it. Refused (Exception) on the
    // writer thread itself; does nothing once the thread was joined.
    void stop();

    bool isWriterThread() const noexcept;

    // Logger lock held. Zero: every line wakes the writer.
    void setGatherTime(std::chrono::milliseconds gather) { m_gather = gather; }
    static constexpr std::chrono::milliseconds kDefaultGather{200};

private:
    void run();
    // Lock held on entry and on return; true when anything was written.
    bool drainAll(std::unique_lock<std::mutex>& lock);
    AsyncHandler* pop();

    std::mutex* m_lock;
    std::condition_variable m_wake;
    bool m_running = true;
    // The thread waits for work (logger lock); a wake-up is owed once it has work.
    bool m_waiting = false;
    // The thread waits out the gather time (logger lock); only urgent work wakes it.
    bool m_gathering = false;
    bool m_urgent = false;
    std::chrono::milliseconds m_gather = kDefaultGather;
    // Unset until the first pass: a writer's first pass never gathers, however soon after boot.
    std::optional<std::chrono::steady_clock::time_point> m_lastPass;
    std::atomic<bool> m_wakeDue{false};
    std::thread m_thread;
    // Set by the stop that joined the thread; control mutex.
    bool m_joined = false;
    // Set by the thread itself, so a stop() from inside it is always recognised.
    std::atomic<std::thread::id> m_writerId{};
    // Serialises start() and stop().
    std::mutex m_control;
    // Ring queue of handlers: grows by kGrowBy entries when full, keeping the order.
    std::vector<AsyncHandler*> m_ring;
    size_t m_head = 0;
    size_t m_count = 0;

    static constexpr size_t kInitialSize = 128;
    static constexpr size_t kGrowBy = 64;
};

} // namespace Log
