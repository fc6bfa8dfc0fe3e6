/*
 * Checks that a pool runs each index of a job exactly once, hands a job's exception to the caller
 * and adds up CPU time per thread. run returns only when the job is done, so the tests read their
 * counters straight afterwards, and one pool serves several jobs in turn.
 */
#include "QVCodec/WorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <stdexcept>
#include <vector>

#include <time.h>

TEST(WorkerPool, RunsEveryIndexOnceOverItsThreadsJobAfterJob)
{
    QVCodec::WorkerPool pool(4);
    // Covers jobs smaller than the pool, where some threads get nothing, and a small job straight
    // after a large one.
    for (int32_t count : {1, 2, 7, 1000, 3}) {
        std::vector<std::atomic<int32_t>> runs(static_cast<size_t>(count));
        std::vector<std::atomic<int32_t>> byWorker(4);
        pool.run(count, [&](int32_t i, int32_t worker) {
            // A failed assertion here leaves only the lambda, which keeps a bad worker number from
            // being used as an index below.
            ASSERT_GE(worker, 0);
            ASSERT_LT(worker, 4);
            runs[static_cast<size_t>(i)].fetch_add(1);
            byWorker[static_cast<size_t>(worker)].fetch_add(1);
        });
        for (int32_t i = 0; i < count; ++i) EXPECT_EQ(runs[static_cast<size_t>(i)].load(), 1) << i << " of " << count;
        int32_t total = 0;
        for (auto& n : byWorker) total += n.load();
        // How indices spread over the threads is not fixed, so only the sum is checked.
        EXPECT_EQ(total, count);
    }
}

TEST(WorkerPool, AJobsExceptionReachesTheCallerAndThePoolGoesOn)
{
    QVCodec::WorkerPool pool(3);
    EXPECT_THROW(pool.run(100,
                          [](int32_t i, int32_t) {
                              if (i == 37) throw std::runtime_error("tile");
                          }),
                 std::runtime_error);
    std::atomic<int32_t> done{0};
    // The same pool must still complete a whole job after one that threw.
    pool.run(50, [&](int32_t, int32_t) { done.fetch_add(1); });
    EXPECT_EQ(done.load(), 50);
}

// Each index burns 1 ms of its thread's CPU: every thread's slot holds at least what its indices
// burned, on the pool and on the caller alone.
TEST(WorkerPool, CountsEachThreadsCpuTimeInItsOwnSlot)
{
    const auto threadCpuNs = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        // The seconds are widened to 64 bits before the multiplication, which would overflow 32.
        return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
    };
    constexpr int64_t kBurn = 1000000;
    for (int32_t threads : {1, 4}) {
        SCOPED_TRACE(threads);
        QVCodec::WorkerPool pool(threads);
        ASSERT_EQ(pool.cpuNs().size(), size_t(threads));
        std::vector<std::atomic<int32_t>> byWorker(static_cast<size_t>(threads));
        // Two jobs show that the slots add up: byWorker counts across both, so a slot reset
        // between them would fall short.
        for (int job = 0; job < 2; ++job)
            pool.run(12, [&](int32_t, int32_t worker) {
                const int64_t start = threadCpuNs();
                // The loop watches the thread's CPU clock, so time spent waiting for a core does
                // not count towards the millisecond.
                while (threadCpuNs() - start < kBurn) {}
                byWorker[static_cast<size_t>(worker)].fetch_add(1);
            });
        for (int32_t w = 0; w < threads; ++w)
            EXPECT_GE(pool.cpuNs()[size_t(w)], byWorker[size_t(w)].load() * kBurn) << w;
    }
}
