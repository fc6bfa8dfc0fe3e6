#pragma once
// QVCodec::WorkerPool: a few threads that share one job over the indices 0..count-1 with the calling
// thread; run() returns when every index is done. The threads start with the first job that uses
// them and wait on a condition between jobs. One caller at a time.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace QVCodec {

class WorkerPool {
public:
    // job(index, worker): worker (0 for the caller, 1..threads-1 for the pool's own threads) names
    // the thread's own scratch.
    using Job = std::function<void(int32_t index, int32_t worker)>;

    // threads counts the caller; 1 runs every job on the caller.
    explicit WorkerPool(int32_t threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    int32_t threads() const noexcept { return m_threads; }
    // most, or the machine's cores when fewer (at least 1).
    static int32_t threadsUpTo(int32_t most) noexcept;
    // Runs job for each index on up to threads threads; the first exception a job throws is
    // thrown here once every thread has stopped working on it.
    void run(int32_t count, const Job& job);
    // CPU time each thread spent in jobs since the pool was made, in nanoseconds (index 0 the
    // caller's, then the pool's threads). Read between runs.
    const std::vector<int64_t>& cpuNs() const noexcept { return m_cpuNs; }

private:
    void work(int32_t worker);
    void drain(int32_t worker) noexcept;

    const int32_t m_threads;
    std::vector<std::thread> m_pool;
    std::vector<int64_t> m_cpuNs; // each slot written by its own thread only, inside a run
    std::mutex m_mutex;
    std::condition_variable m_wake, m_done;
    const Job* m_job = nullptr;
    int32_t m_count = 0;
    std::atomic<int32_t> m_next{0}; // the next index to take
    std::atomic<bool> m_failed{false};
    int32_t m_busy = 0; // pool threads still on the current job
    uint64_t m_generation = 0;
    bool m_stop = false;
    std::exception_ptr m_error;
};

} // namespace QVCodec
