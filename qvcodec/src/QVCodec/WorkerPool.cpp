/*
 * Spreads a job by letting the caller and the pool threads take indices from one shared counter
 * until it passes the count. run() publishes the job under m_mutex, raises m_generation and wakes
 * the threads; work() sees the new number, calls drain() and reports back through m_busy. The
 * caller drains as worker 0 and then waits for that count to reach zero.
 */
#include "QVCodec/WorkerPool.h"

#include <algorithm>
#include <utility>

#include <time.h>

namespace QVCodec {

namespace {

int64_t threadCpuNs() noexcept
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

} // namespace

int32_t WorkerPool::threadsUpTo(int32_t most) noexcept
{
    const auto cores = static_cast<int32_t>(std::max(1u, std::thread::hardware_concurrency()));
    return std::max(1, std::min(most, cores));
}

WorkerPool::WorkerPool(int32_t threads) : m_threads(std::clamp(threads, 1, 64)), m_cpuNs(size_t(m_threads), 0) {}

WorkerPool::~WorkerPool()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    for (auto& t : m_pool) t.join();
}

void WorkerPool::drain(int32_t worker) noexcept
{
    const int64_t start = threadCpuNs();
    for (;;) {
        const int32_t index = m_next.fetch_add(1, std::memory_order_relaxed);
        // After a failure no further index is started, though jobs already running on other
        // threads finish.
        if (index >= m_count || m_failed.load(std::memory_order_relaxed)) break;
        try {
            (*m_job)(index, worker);
        } catch (...) {
            std::lock_guard lock(m_mutex);
            if (!m_error) m_error = std::current_exception();
            m_failed.store(true, std::memory_order_relaxed);
        }
    }
    m_cpuNs[size_t(worker)] += threadCpuNs() - start;
}

void WorkerPool::work(int32_t worker)
{
    uint64_t seen = 0;
    std::unique_lock lock(m_mutex);
    for (;;) {
        // Comparing generations lets a thread that reaches this wait after notify_all() still
        // join: its seen is 0 and the generation is at least 1.
        m_wake.wait(lock, [&] { return m_stop || m_generation != seen; });
        if (m_stop) return;
        seen = m_generation;
        lock.unlock();
        drain(worker);
        lock.lock();
        if (--m_busy == 0) m_done.notify_one();
    }
}

void WorkerPool::run(int32_t count, const Job& job)
{
    if (count <= 0) return;
    if (m_threads == 1 || count == 1) {
        const int64_t start = threadCpuNs();
        for (int32_t i = 0; i < count; ++i) job(i, 0);
        m_cpuNs[0] += threadCpuNs() - start;
        return;
    }
    {
        std::lock_guard lock(m_mutex);
        while (static_cast<int32_t>(m_pool.size()) < m_threads - 1) {
            const int32_t worker = static_cast<int32_t>(m_pool.size()) + 1;
            m_pool.emplace_back([this, worker] { work(worker); });
        }
        m_job = &job;
        m_count = count;
        m_next.store(0, std::memory_order_relaxed);
        m_failed.store(false, std::memory_order_relaxed);
        m_error = nullptr;
        // Pool threads are counted even if they find no index left, because run() must not return
        // while one may still read the job, which is held by address.
        m_busy = m_threads - 1;
        ++m_generation;
    }
    m_wake.notify_all();
    drain(0);
    std::unique_lock lock(m_mutex);
    m_done.wait(lock, [&] { return m_busy == 0; });
    m_job = nullptr;
    m_count = 0;
    if (m_error) std::rethrow_exception(std::exchange(m_error, nullptr));
}

} // namespace QVCodec
