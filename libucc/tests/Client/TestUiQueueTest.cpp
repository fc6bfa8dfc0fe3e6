// The test UI queue's bounded wait looks at its predicate only between tasks: a post from the
// running task (or any other thread) wakes the waiter, and the wait must not end on a task that
// has done only half of its step.
#include "ClientSupport/ClientHarness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// Yields until looked moves past seen; bounded by a count, not by a clock.
void yieldUntilLookedPast(const std::atomic<int>& looked, int seen)
{
    for (int i = 0; i < 10000 && looked.load() <= seen; ++i) std::this_thread::yield();
}

TEST(TestUiQueue, WaitForNeverLooksInsideARunningTask)
{
    std::atomic<bool> half{false}, whole{false}, sawHalf{false};
    std::atomic<int> looked{0};
    ClientTest::TestUiQueue ui;
    ui.post([&] {
        yieldUntilLookedPast(looked, 0); // the waiter is in its wait
        half = true;
        const int seen = looked.load();
        ui.post([] {});                  // wakes the waiter while this task runs
        yieldUntilLookedPast(looked, seen);
        whole = true;
    });
    ASSERT_TRUE(ui.waitFor([&] {
        looked.fetch_add(1);
        if (half.load() && !whole.load()) sawHalf = true;
        return whole.load();
    }));
    EXPECT_FALSE(sawHalf.load()) << "the predicate ran while a task was half done";
}

} // namespace
