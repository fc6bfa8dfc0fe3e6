#include "qv/WorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <stdexcept>
#include <vector>

TEST(WorkerPool, RunsEveryIndexOnceOverItsThreadsJobAfterJob)
{
    qv::WorkerPool pool(4);
    for (int32_t count : {1, 2, 7, 1000, 3}) {
        std::vector<std::atomic<int32_t>> runs(static_cast<size_t>(count));
        std::vector<std::atomic<int32_t>> byWorker(4);
        pool.run(count, [&](int32_t i, int32_t worker) {
            ASSERT_GE(worker, 0);
            ASSERT_LT(worker, 4);
            runs[static_cast<size_t>(i)].fetch_add(1);
            byWorker[static_cast<size_t>(worker)].fetch_add(1);
        });
        for (int32_t i = 0; i < count; ++i) EXPECT_EQ(runs[static_cast<size_t>(i)].load(), 1) << i << " of " << count;
        int32_t total = 0;
        for (auto& n : byWorker) total += n.load();
        EXPECT_EQ(total, count);
    }
}

TEST(WorkerPool, AJobsExceptionReachesTheCallerAndThePoolGoesOn)
{
    qv::WorkerPool pool(3);
    EXPECT_THROW(pool.run(100,
                          [](int32_t i, int32_t) {
                              if (i == 37) throw std::runtime_error("tile");
                          }),
                 std::runtime_error);
    std::atomic<int32_t> done{0};
    pool.run(50, [&](int32_t, int32_t) { done.fetch_add(1); });
    EXPECT_EQ(done.load(), 50);
}
