#include "MessageThread.h"

#include "TestSupport/LogCapture.h"
#include "TestSupport/Thrown.h"
#include "TestSupport/WaitFor.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <future>
#include <string>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

using namespace QVCapture;

namespace {

TEST(MessageLoop, TimerIdsComeFromTheStackAndGrowBySixteen)
{
    MessageLoop loop;
    std::vector<uint32_t> ids;
    for (int i = 0; i < 17; ++i) ids.push_back(loop.setTimer(1000, [](uint32_t) {}));
    EXPECT_EQ(ids[0], 15u);
    EXPECT_EQ(ids[1], 14u);
    EXPECT_EQ(ids[15], 0u);
    EXPECT_EQ(ids[16], 31u);
    loop.killAllTimers();
    EXPECT_EQ(loop.setTimer(1000, [](uint32_t) {}), 31u);
}

TEST(MessageLoop, MessagesReachTimersTasksAndUnknownIdsAreLogged)
{
    TestSupport::LogCapture log;
    MessageLoop loop;
    std::vector<uint32_t> fired;
    const uint32_t id = loop.setTimer(1000, [&](uint32_t t) { fired.push_back(t); });
    loop.dispatch(MessageLoop::WM_TIMER, id);
    loop.dispatch(MessageLoop::WM_TIMER, 100);
    EXPECT_EQ(fired, std::vector<uint32_t>{id});
    EXPECT_TRUE(log.has(Log::PNC, "MessageLoop receive WM_TIMER event but timer 100 not found"));

    // A post before the command window exists waits for a later wake-up; a task that posts runs in
    // the same drain; a throwing task is logged and the drain goes on.
    std::vector<int> ran;
    loop.postCall([&] { ran.push_back(1); });
    loop.createCmdWindow();
    loop.postCall([&] {
        ran.push_back(2);
        loop.postCall([&] { ran.push_back(4); });
        throw std::runtime_error("boom");
    });
    loop.postCall([&] { ran.push_back(3); });
    loop.dispatch(MessageLoop::WMU_WAKEUP);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_TRUE(log.has(Log::FLT, "Exception MessageLoop PostCall handler: boom"));
    loop.dispatch(MessageLoop::WMU_WAKEUP);
    EXPECT_EQ(ran.size(), 4u);
}

class NamedThread : public MessageThread {
public:
    NamedThread() : MessageThread("TESTMT") {}
};

TEST(MessageThread, RunsTasksAndTimersOnItsNamedThreadAndStartsOnce)
{
    TestSupport::LogCapture log; // the logger names threads only while there is one
    RefObj::Ptr<NamedThread> t = RefObj::Ptr<NamedThread>::adopt(new NamedThread());
    t->start(true);
    std::atomic<bool> done{false};
    std::string name;
    std::atomic<int> ticks{0};
    t->postCall([&] {
        char buf[32] = {};
        pthread_getname_np(pthread_self(), buf, sizeof buf);
        name = buf;
        t->setTimer(1, [&](uint32_t) { ++ticks; });
        done = true;
    });
    ASSERT_TRUE(TestSupport::waitFor([&] { return done.load() && ticks.load() >= 3; }));
    EXPECT_EQ(name, "TESTMT");
    EXPECT_EQ(TestSupport::thrown([&] { t->start(true); }), "MessageThread[TESTMT]::start() - thread already exists");
    std::atomic<bool> refused{false};
    t->postCall([&] {
        try {
            t->stop(true);
        } catch (const std::system_error&) {
            refused = true;
        }
    });
    ASSERT_TRUE(TestSupport::waitFor([&] { return refused.load(); }));
    t->stop(true);
    EXPECT_FALSE(t->isRunning());
}

TEST(MessageThread, ATimerCostsOneWaitPerTick)
{
    RefObj::Ptr<NamedThread> t = RefObj::Ptr<NamedThread>::adopt(new NamedThread());
    t->start(true);
    std::atomic<int> ticks{0};
    std::atomic<uint64_t> waitsAtStart{0};
    t->postCall([&] {
        waitsAtStart = t->waits();
        t->setTimer(7, [&](uint32_t) { ++ticks; });
    });
    ASSERT_TRUE(TestSupport::waitFor([&] { return ticks.load() >= 20; }));
    const uint64_t waits = t->waits() - waitsAtStart;
    const int ticked = ticks.load();
    t->stop(true);
    // One wait per tick (and a few for the posts): no spinning on zero waits before a timer is due.
    EXPECT_LE(waits, uint64_t(ticked) + 4) << ticked << " ticks";
}

TEST(MessageThread, ASynchronousCallRunsOnTheLoopThreadBeforeItReturns)
{
    TestSupport::LogCapture log;
    RefObj::Ptr<NamedThread> t = RefObj::Ptr<NamedThread>::adopt(new NamedThread());
    t->start(true);
    std::thread::id ranOn;
    bool nestedRan = false;
    t->sendCall([&] {
        ranOn = std::this_thread::get_id();
        // From the loop's own thread the call runs at once.
        t->sendCall([&] { nestedRan = true; });
    });
    EXPECT_NE(ranOn, std::thread::id());
    EXPECT_NE(ranOn, std::this_thread::get_id());
    EXPECT_TRUE(nestedRan);
    t->sendCall([] { throw std::runtime_error("sync boom"); });
    EXPECT_TRUE(log.has(Log::FLT, "Exception MessageLoop SyncCall handler: sync boom"));
    int after = 0;
    t->sendCall([&] { ++after; }); // the loop goes on
    EXPECT_EQ(after, 1);
    t->stop(true);
    t->sendCall([&] { ++after; }); // no window: returns unrun
    EXPECT_EQ(after, 1);
}

TEST(MessageThread, StopBeforeStartMakesTheWaitReturn)
{
    RefObj::Ptr<NamedThread> t = RefObj::Ptr<NamedThread>::adopt(new NamedThread());
    t->stop(true);
    t->start(true);
    t->stop(true);
    EXPECT_FALSE(t->isRunning());
}

TEST(MessageThread, AWakeUpPostedBeforeQuitIsStillTaken)
{
    RefObj::Ptr<NamedThread> t = RefObj::Ptr<NamedThread>::adopt(new NamedThread());
    t->start(true);
    // The loop is held in a synchronous call while a task and then quit are posted: the wake-up that
    // comes first is taken, so the task runs before the loop ends.
    std::promise<void> entered, release;
    std::shared_future<void> released = release.get_future().share();
    std::thread caller([&] {
        t->sendCall([&] {
            entered.set_value();
            released.wait();
        });
    });
    entered.get_future().wait();
    bool ran = false;
    t->postCall([&] { ran = true; });
    t->quit();
    release.set_value();
    caller.join();
    t->stop(true);
    EXPECT_TRUE(ran);
}

} // namespace
