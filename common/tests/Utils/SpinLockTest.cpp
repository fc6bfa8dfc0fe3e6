// The spin lock: one holder at a time, whatever the number of threads that contend for it.
#include "Utils/SpinLock.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

TEST(SpinLock, OneHolderAtATime)
{
    Utils::SpinLock lock;
    ASSERT_TRUE(lock.try_lock());
    EXPECT_FALSE(lock.try_lock()) << "held";
    lock.unlock();

    // A plain counter that only the holder touches: no increment is lost.
    uint64_t counter = 0;
    constexpr int kThreads = 4;
    constexpr int kRounds = 50000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < kRounds; ++i) {
                std::lock_guard<Utils::SpinLock> guard(lock);
                ++counter;
            }
        });
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(counter, uint64_t(kThreads) * kRounds);
    EXPECT_TRUE(lock.try_lock()) << "free again";
}
