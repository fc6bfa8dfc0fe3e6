/*
 * Checks when an ASIO::Timer runs its callback, lets go of it, and reports itself active. Each
 * test drives its own io_context on the test thread through pumpUntil and drain, so callbacks run
 * only inside those calls and need no locking. Absence of a further run is shown by pumping for a
 * short bounded time and expecting the condition to stay false. Reference counts of the timer and
 * of the shared run counter show who still holds them.
 */
#include "ASIO/Timer.h"

#include "TestSupport/AsioTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

using TestSupport::pumpUntil;
using namespace std::chrono_literals;

// A callable whose copies are counted, so a test sees when a timer let its callback go.
struct Tracked {
    // Each copy of the callable holds one reference to the counter, so a use_count() of 1 means
    // that the test's own pointer is the only one left.
    explicit Tracked(std::shared_ptr<int> r) : runs(std::move(r)) {}
    void operator()() const { ++*runs; }
    std::shared_ptr<int> runs;
};

TEST(TimerTest, OneShotRunsOnceThenDropsItsCallback)
{
    boost::asio::io_context ctx;
    auto t = makeRef<ASIO::Timer>(ctx);
    auto runs = std::make_shared<int>(0);
    t->start(1, Tracked(runs));
    EXPECT_TRUE(t->isActive());
    ASSERT_TRUE(pumpUntil(ctx, [&] { return *runs == 1; }));
    // Runs whatever is still queued, so that a wrong second run would show in the count below.
    TestSupport::drain(ctx);
    EXPECT_EQ(*runs, 1);
    EXPECT_FALSE(t->isActive());
    EXPECT_EQ(runs.use_count(), 1); // the do-nothing action replaced the callback
}

TEST(TimerTest, RepeatingRunsUntilStoppedFromItsCallback)
{
    boost::asio::io_context ctx;
    auto t = makeRef<ASIO::Timer>(ctx);
    int runs = 0;
    t->startRepeating(1, [&] {
        // The third run stops the timer from within its own callback; the interval then reads 0
        // and no fourth run may follow.
        if (++runs == 3) t->stop();
    });
    ASSERT_TRUE(pumpUntil(ctx, [&] { return runs == 3; }));
    EXPECT_FALSE(t->isActive());
    EXPECT_EQ(t->interval(), 0u);
    EXPECT_FALSE(pumpUntil(
        ctx, [&] { return runs > 3; }, 30ms));
}

TEST(TimerTest, FixedRateRepeatingStopsFromItsCallbackToo)
{
    boost::asio::io_context ctx;
    auto t = makeRef<ASIO::Timer>(ctx);
    // Set before startRepeating(). In this mode the next wait is already armed while the callback
    // runs, so stop() has to cancel a pending wait and not merely skip arming one.
    t->fixedRate = true;
    int runs = 0;
    t->startRepeating(1, [&] {
        EXPECT_TRUE(t->isActive()); // the next expiry is armed before the callback runs
        if (++runs == 2) t->stop();
    });
    ASSERT_TRUE(pumpUntil(ctx, [&] { return runs == 2; }));
    EXPECT_FALSE(pumpUntil(
        ctx, [&] { return runs > 2; }, 30ms));
    EXPECT_FALSE(t->isActive());
}

TEST(TimerTest, RestartingAnActiveTimerRunsOnlyTheNewCallbackOnce)
{
    boost::asio::io_context ctx;
    auto t = makeRef<ASIO::Timer>(ctx);
    std::vector<char> ran;
    t->start(1, [&] { ran.push_back('a'); });
    t->start(2, [&] { ran.push_back('b'); });
    // Ends on whichever callback comes first, so a surviving 'a' would be caught by the final
    // comparison.
    ASSERT_TRUE(pumpUntil(ctx, [&] { return !ran.empty(); }));
    EXPECT_FALSE(pumpUntil(
        ctx, [&] { return ran.size() > 1; }, 30ms));
    EXPECT_EQ(ran, std::vector<char>{'b'});
}

TEST(TimerTest, CallbackThatRestartsOrStopsItsTimer)
{
    struct Case {
        const char* name;
        bool restart;
        bool activeAfter;
        int runsExpected;
    };
    // Restarting gives one run of each callback, 1 + 1 = 2; stopping leaves the first run alone, 0
    // + 1 = 1. Both end with an inactive timer.
    for (Case c : {Case{"restart", true, false, 2}, Case{"stop", false, false, 1}}) {
        boost::asio::io_context ctx;
        auto t = makeRef<ASIO::Timer>(ctx);
        int first = 0, second = 0;
        // The lambda goes on using its captures after start() or stop() has been called on its own
        // timer, so the timer must keep the running callable alive until it returns.
        t->start(1, [&] {
            ++first;
            if (c.restart)
                t->start(1, [&] { ++second; });
            else
                t->stop();
            EXPECT_EQ(t->isActive(), c.restart) << c.name;
        });
        ASSERT_TRUE(pumpUntil(ctx, [&] { return first + second == c.runsExpected; })) << c.name;
        TestSupport::drain(ctx);
        EXPECT_EQ(first, 1) << c.name;
        EXPECT_EQ(t->isActive(), c.activeAfter) << c.name;
    }
}

TEST(TimerTest, ThrowingCallbacksAreSwallowedAndRepeatingTimersGoOn)
{
    boost::asio::io_context ctx;
    auto t = makeRef<ASIO::Timer>(ctx);
    int runs = 0;
    // Run 1 throws a standard exception, run 2 an int, and run 3 stops the timer. Reaching 3 takes
    // both a swallowed throw and a new wait after each of them.
    t->startRepeating(1, [&] {
        ++runs;
        if (runs == 1) throw std::runtime_error("std");
        if (runs == 2) throw 7;
        if (runs == 3) t->stop();
    });
    ASSERT_TRUE(pumpUntil(ctx, [&] { return runs == 3; }));
}

TEST(TimerTest, ScheduleRunsLaterOnTheLoopAndFreesTheTimer)
{
    boost::asio::io_context ctx;
    auto runs = std::make_shared<int>(0);
    bool inHandler = false;
    boost::asio::post(ctx, [&] {
        inHandler = true;
        // Even with a delay of 0 the callback must not run inside schedule(), only after the
        // posting handler has returned.
        ASIO::Timer::schedule(ctx, 0, Tracked(runs));
        EXPECT_EQ(*runs, 0); // not synchronous
        inHandler = false;
    });
    ASSERT_TRUE(pumpUntil(ctx, [&] { return *runs == 1; }));
    EXPECT_FALSE(inHandler);
    TestSupport::drain(ctx);
    EXPECT_EQ(runs.use_count(), 1); // timer and callback are gone
}

TEST(TimerTest, PendingWaitKeepsTheTimerAliveAfterTheOwnerLetsGo)
{
    boost::asio::io_context ctx;
    int runs = 0;
    {
        auto t = makeRef<ASIO::Timer>(ctx);
        t->start(1, [&] { ++runs; });
        // One reference is t, the other belongs to the pending wait. The latter alone carries the
        // timer past the end of this block.
        EXPECT_EQ(t->refCount(), 2);
    }
    ASSERT_TRUE(pumpUntil(ctx, [&] { return runs == 1; }));
}

TEST(TimerTest, StopOfAnActiveTimerCancelsItsCallback)
{
    boost::asio::io_context ctx;
    auto t = makeRef<ASIO::Timer>(ctx);
    int runs = 0;
    t->start(1, [&] { ++runs; });
    t->stop();
    EXPECT_FALSE(t->isActive());
    // A cancelled wait still completes through the loop. Draining lets that completion release its
    // reference, so the count below can be 1.
    TestSupport::drain(ctx);
    EXPECT_FALSE(pumpUntil(
        ctx, [&] { return runs > 0; }, 20ms));
    EXPECT_EQ(t->refCount(), 1);
}

} // namespace
