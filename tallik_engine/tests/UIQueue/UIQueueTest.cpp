#include "TKE/UIQueue.h"

#include "ASIO/Timer.h"
#include "AppTestUtil/EngineTestUtil.h"
#include "TKE/Application.h"
#include "TKE/EngineThread.h"

#include <boost/exception/exception.hpp>
#include <boost/exception/info.hpp>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <thread>

using TestUtil::CountingQueue;
using TestUtil::LogCapture;

namespace {

class UIQueueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TKE::Application::resetRunningForTests();
        LogCapture::get().clear();
    }
    CountingQueue::Ptr queue = makeRef<CountingQueue>();
};

TEST_F(UIQueueTest, OneWakeUpPerBurstAndOrderKept)
{
    std::vector<int> ran;
    for (int i = 0; i < 10; ++i) queue->post([&ran, i] { ran.push_back(i); });
    EXPECT_EQ(queue->wakes(), 1);
    EXPECT_TRUE(ran.empty());
    queue->runAll();
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_TRUE(queue->isIdle());

    queue->post([&ran] { ran.push_back(10); });
    EXPECT_EQ(queue->wakes(), 2) << "the first post after a drain wakes again";
    queue->runAll();
    EXPECT_EQ(ran.back(), 10);
}

TEST_F(UIQueueTest, EachPostWakesThroughItsOwnWakeUp)
{
    struct Case {
        void (TKE::UIQueue::*post)(TKE::UIQueue::Task);
        int wakes, initWakes, syncWakes;
    };
    const Case cases[] = {
        {&TKE::UIQueue::post, 1, 0, 0},
        {&TKE::UIQueue::postInit, 0, 1, 0},
        {&TKE::UIQueue::postSync, 0, 0, 1},
    };
    for (const Case& c : cases) {
        auto q = makeRef<CountingQueue>();
        int ran = 0;
        ((*q).*c.post)([&ran] { ++ran; });
        ((*q).*c.post)([&ran] { ++ran; });
        EXPECT_EQ(q->wakes(), c.wakes);
        EXPECT_EQ(q->initWakes(), c.initWakes);
        EXPECT_EQ(q->syncWakes(), c.syncWakes);
        q->runAll();
        EXPECT_EQ(ran, 2);
    }
}

TEST_F(UIQueueTest, TaskPostedDuringTheDrainRunsInTheSameDrain)
{
    std::vector<int> ran;
    queue->post([&] {
        ran.push_back(1);
        queue->post([&] { ran.push_back(3); });
    });
    queue->post([&] { ran.push_back(2); });
    queue->runAll();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(queue->wakes(), 1);
}

TEST_F(UIQueueTest, WhatATaskHoldsIsReleasedBeforeTheNextTaskRuns)
{
    auto held = std::make_shared<int>(1);
    std::weak_ptr<int> watch = held;
    bool releasedBeforeSecond = false;
    queue->post([held = std::move(held)] { (void)held; });
    queue->post([&] { releasedBeforeSecond = watch.expired(); });
    queue->runAll();
    EXPECT_TRUE(releasedBeforeSecond);
}

struct BoostError : virtual boost::exception, virtual std::exception {};

TEST_F(UIQueueTest, ThrowingTaskDoesNotStopTheNext)
{
    struct Case {
        const char* name;
        std::function<void()> task;
        const char* logged;
    };
    const Case cases[] = {
        {"std", [] { throw std::runtime_error("boom"); }, "Exception in call: boom"},
        {"boost", [] { throw BoostError(); }, "Boost Exception in call: "},
        {"other", [] { throw 42; }, "Exception in call: - UNKNOWN"},
        {"empty", std::function<void()>(), "Exception in call: bad_function_call"},
    };
    for (const Case& c : cases) {
        LogCapture::get().clear();
        bool nextRan = false;
        queue->post(c.task);
        queue->post([&nextRan] { nextRan = true; });
        queue->runAll();
        EXPECT_TRUE(nextRan) << c.name;
        EXPECT_TRUE(LogCapture::get().has(Log::FLT, c.logged)) << c.name;
    }
}

TEST_F(UIQueueTest, DestroyedQueueDropsItsTasksUnrun)
{
    auto token = std::make_shared<int>(0);
    bool ran = false;
    {
        auto q = makeRef<CountingQueue>();
        q->post([token, &ran] { ran = true; });
        EXPECT_EQ(token.use_count(), 2);
    }
    EXPECT_EQ(token.use_count(), 1) << "the task was destroyed with the queue";
    EXPECT_FALSE(ran);
}

TEST_F(UIQueueTest, OrderKeptPerThreadAcrossThreads)
{
    constexpr int kThreads = 4;
    constexpr int kPosts = 2000;
    std::vector<int> next(kThreads, 0);
    std::atomic<int> total{0};
    std::atomic<bool> inOrder{true};
    std::vector<std::thread> producers;
    for (int t = 0; t < kThreads; ++t) {
        producers.emplace_back([&, t] {
            for (int i = 0; i < kPosts; ++i) {
                queue->post([&, t, i] {
                    if (next[t] != i) inOrder = false;
                    next[t] = i + 1;
                    ++total;
                });
            }
        });
    }
    // The UI thread drains while the producers post; each wake-up is one idle-to-busy transition.
    int drains = 0;
    while (total.load() < kThreads * kPosts) {
        ASSERT_TRUE(queue->waitWakes(drains + 1)) << "a post after a drain always wakes";
        ++drains;
        queue->runAll();
    }
    for (auto& p : producers) p.join();
    queue->runAll();
    EXPECT_TRUE(inOrder.load());
    EXPECT_EQ(total.load(), kThreads * kPosts);
    EXPECT_EQ(queue->wakes(), drains);
}

TEST_F(UIQueueTest, DelayedPostRunsOnlyWhileTheApplicationRuns)
{
    TKE::EngineThread engine;
    engine.start();
    struct Case {
        const char* name;
        bool stopBeforeFire;
        bool stopBeforeRun;
        bool runs;
    };
    const Case cases[] = {
        {"running", false, false, true},
        {"stopped before the timer fired", true, false, false},
        {"stopped before the UI ran it", false, true, false},
    };
    for (const Case& c : cases) {
        TKE::Application::resetRunningForTests();
        auto q = makeRef<CountingQueue>();
        bool ran = false;
        // Hold the engine thread so the timer cannot fire before the test decided.
        std::promise<void> gate;
        auto gateFuture = gate.get_future().share();
        engine.post([gateFuture] { gateFuture.wait(); });
        TKE::UIQueue::postDelayed(q, 1, [&ran] { ran = true; });
        if (c.stopBeforeFire) TKE::Application::setRunningForTests(false);
        gate.set_value();
        if (!c.stopBeforeFire) {
            ASSERT_TRUE(q->waitWakes(1)) << c.name;
            if (c.stopBeforeRun) TKE::Application::setRunningForTests(false);
        } else {
            // The timer fires (1 ms) and drops the task: wait for a later timer (5 ms).
            std::promise<void> fired;
            auto done = fired.get_future();
            ASIO::Timer::schedule(engine.ioContext(), 5, [&fired] { fired.set_value(); });
            ASSERT_EQ(done.wait_for(std::chrono::seconds(5)), std::future_status::ready);
            EXPECT_EQ(q->wakes(), 0) << c.name;
        }
        q->runAll();
        EXPECT_EQ(ran, c.runs) << c.name;
    }
    TKE::Application::resetRunningForTests();
    engine.stop(true);
}

} // namespace
