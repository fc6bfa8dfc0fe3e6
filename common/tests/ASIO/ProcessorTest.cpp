/*
 * Checks the life of an ASIO::Processor from start to stop, and the ways an ASIO::EventLoop runs
 * its queue. The probe class appends events to one mutex-guarded list on the loop thread, and the
 * test thread reads a copy of it. Tests post work, wait for a marker queued behind it, stop or
 * join the thread, and then compare the list. The EventLoop tests run on the calling thread, so
 * plain variables are enough there.
 */
#include "ASIO/Processor.h"

#include "ASIO/EventLoop.h"
#include "ASIO/Timer.h"
#include "Exception.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// Records where and in which order its hooks and posted work ran.
class ProbeProcessor : public ASIO::Processor {
public:
    using Processor::Processor;

    // The event is recorded before the optional throw, so a failing hook still shows up in the
    // list. onStop() keeps the same order.
    void onStart() override
    {
        std::lock_guard<std::mutex> g(lock);
        events.push_back("start");
        startThread = std::this_thread::get_id();
        if (throwInStart) throw Exception("start hook failed");
    }
    void onStop() override
    {
        std::lock_guard<std::mutex> g(lock);
        events.push_back("stop");
        stopThread = std::this_thread::get_id();
        if (throwInStop) throw std::runtime_error("stop hook failed");
    }
    void note(const std::string& e)
    {
        std::lock_guard<std::mutex> g(lock);
        events.push_back(e);
    }
    // Returns a copy made under the lock, so the caller can compare it while the loop thread goes
    // on adding events.
    std::vector<std::string> snapshot()
    {
        std::lock_guard<std::mutex> g(lock);
        return events;
    }

    // The flags are written without the lock, so a test must set them before start().
    bool throwInStart = false;
    bool throwInStop = false;
    std::mutex lock;
    std::vector<std::string> events;
    // The thread ids are read without the lock, which is only possible after stop(true) has joined
    // the writing thread.
    std::thread::id startThread;
    std::thread::id stopThread;
};

// Blocks the test thread until the processor has run a posted marker (no sleeps).
void waitFor(ProbeProcessor& p)
{
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    // Notifying with the mutex held keeps the waiter from returning, and so destroying cv, before
    // notify_all() is through.
    p.post([&] {
        std::lock_guard<std::mutex> g(m);
        done = true;
        cv.notify_all();
    });
    std::unique_lock<std::mutex> lk(m);
    // If the marker ran before this wait began, the predicate is already true and the wait ends at
    // once.
    ASSERT_TRUE(cv.wait_for(lk, std::chrono::seconds(5), [&] { return done; }));
}

TEST(ProcessorTest, HooksRunOnTheLoopThreadAroundPostedWork)
{
    ProbeProcessor p("WORKER");
    p.start();
    // A plain variable will do: it is written on the loop thread and read after stop(true) has
    // joined it.
    std::thread::id loopThread;
    p.post([&] {
        loopThread = std::this_thread::get_id();
        p.note("work");
    });
    waitFor(p);
    p.stop(true);
    EXPECT_EQ(p.snapshot(), (std::vector<std::string>{"start", "work", "stop"}));
    EXPECT_NE(loopThread, std::this_thread::get_id());
    EXPECT_EQ(p.startThread, loopThread);
    EXPECT_EQ(p.stopThread, loopThread);
}

TEST(ProcessorTest, SecondStartThrowsAndTheRunningThreadGoesOn)
{
    ProbeProcessor p("TWICE");
    p.start();
    try {
        p.start();
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "ASIO::Processor already started");
    }
    // Atomic, because the loop thread is still running when the test reads it.
    std::atomic<bool> ran{false};
    p.post([&] { ran = true; });
    waitFor(p);
    EXPECT_TRUE(ran);
    p.stop(true);
}

TEST(ProcessorTest, HookExceptionsAreCaughtAndTheLoopStillRuns)
{
    ProbeProcessor p("THROWS");
    p.throwInStart = true;
    p.throwInStop = true;
    p.start();
    p.post([&] { p.note("work"); });
    waitFor(p);
    p.stop(true);
    EXPECT_EQ(p.snapshot(), (std::vector<std::string>{"start", "work", "stop"}));
}

// Three kinds of throw are covered; the int matches no handler for std::exception. The marker
// "after" can only be recorded if the loop outlives all three.
TEST(ProcessorTest, HandlerExceptionsDoNotEndTheLoop)
{
    ProbeProcessor p("HANDLERS");
    p.start();
    p.post([] { throw Exception("first"); });
    p.post([] { throw std::runtime_error("second"); });
    p.post([] { throw 42; });
    p.post([&] { p.note("after"); });
    waitFor(p);
    p.stop(true);
    EXPECT_EQ(p.snapshot(), (std::vector<std::string>{"start", "after", "stop"}));
}

// A thread that joins itself gets a std::system_error from the standard library. The handler notes
// the code and throws it on, so the loop also has to cope with an exception raised by its own
// stop.
TEST(ProcessorTest, StopWithJoinFromTheLoopThreadEndsTheThread)
{
    ProbeProcessor p("SELFSTOP");
    p.start();
    std::atomic<bool> threw{false};
    p.post([&] {
        try {
            p.stop(true);
        } catch (const std::system_error& e) {
            threw = e.code() == std::errc::resource_deadlock_would_occur;
            throw;
        }
    });
    // The stop request has to hold although the join inside stop() failed, or this join would not
    // return.
    p.join();
    EXPECT_TRUE(threw);
    EXPECT_EQ(p.snapshot().back(), "stop");
}

TEST(ProcessorTest, StopWithoutJoinFromTheLoopThreadEndsCleanly)
{
    ProbeProcessor p("SELFSTOP2");
    p.start();
    p.post([&] {
        // stop(false) only asks for the end: the running handler finishes first, hence "stopped"
        // comes before "stop" in the list.
        p.stop(false);
        p.note("stopped");
    });
    p.join();
    EXPECT_EQ(p.snapshot(), (std::vector<std::string>{"start", "stopped", "stop"}));
}

TEST(ProcessorTest, QueuedWorkRunsInTheFinalDrainAndPendingTimersNeverFire)
{
    ProbeProcessor p("DRAIN");
    p.start();
    std::atomic<int> queuedRuns{0};
    std::atomic<bool> timerFired{false};
    std::mutex m;
    std::condition_variable cv;
    bool stopping = false;
    p.post([&] {
        ASIO::Timer::schedule(p.ioContext(), 60000, [&] { timerFired = true; });
        // Stop from inside a handler, then queue more: it runs during the drains.
        p.stop(false);
        p.post([&] { ++queuedRuns; });
        p.post([&] { ++queuedRuns; });
        // Taken last, so the test thread is released only after both posts are queued behind the
        // stop request.
        std::lock_guard<std::mutex> g(m);
        stopping = true;
        cv.notify_all();
    });
    {
        std::unique_lock<std::mutex> lk(m);
        ASSERT_TRUE(cv.wait_for(lk, std::chrono::seconds(5), [&] { return stopping; }));
    }
    p.join();
    EXPECT_EQ(queuedRuns.load(), 2);
    EXPECT_FALSE(timerFired);
}

TEST(EventLoopTest, WithoutIdleHolderDoLoopReturnsWhenWorkRunsOut)
{
    struct Case {
        int posts;
    };
    for (Case c : {Case{0}, Case{3}}) {
        ASIO::EventLoop loop(false);
        int ran = 0;
        for (int i = 0; i < c.posts; ++i) loop.post([&] { ++ran; });
        loop.doLoop();
        EXPECT_EQ(ran, c.posts);
    }
}

TEST(EventLoopTest, PollReportsWhetherAnythingRanAndSurvivesExceptions)
{
    ASIO::EventLoop loop(false);
    // With nothing queued, poll() reports false. Further down, a handler that throws still counts
    // as one that ran, and the next poll() finds the queue empty again.
    EXPECT_FALSE(loop.poll(true));
    int ran = 0;
    loop.post([&] { ++ran; });
    EXPECT_TRUE(loop.poll(true));
    EXPECT_EQ(ran, 1);
    loop.post([] { throw std::runtime_error("boom"); });
    EXPECT_TRUE(loop.poll(true));
    EXPECT_FALSE(loop.poll(true));
}

// The dispatched 1 is pushed inside the running handler, then 2 by the handler itself, while the
// posted 3 has to wait until that handler has returned.
TEST(EventLoopTest, DispatchRunsAtOnceOnTheLoopThreadAndPostDoesNot)
{
    ASIO::EventLoop loop(false);
    std::vector<int> order;
    loop.post([&] {
        loop.dispatch([&] { order.push_back(1); });
        loop.post([&] { order.push_back(3); });
        order.push_back(2);
    });
    loop.doLoop();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

} // namespace

namespace {

// The closing brace destroys p without a stop() call. A std::thread destroyed while joinable ends
// the program, so getting past the brace is the main check. The list is copied while p is alive
// and can therefore hold only "start".
TEST(ProcessorTest, DestroyingARunningProcessorStopsAndJoinsItInsteadOfTerminating)
{
    std::vector<std::string> events;
    {
        ProbeProcessor p("FORGOTTEN");
        p.start();
        waitFor(p);
        events = p.snapshot();
    }
    EXPECT_EQ(events, std::vector<std::string>{"start"});
}

} // namespace
