#include "Qorvane/CaptureThread.h"
#include "Qorvane/DCTaskThread.h"
#include "Qorvane/StdTaskThread.h"
#include "Qorvane/SyncTask.h"

#include "Exception.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/WaitFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

struct Recorder {
    std::mutex mutex;
    std::vector<int> order;
    void add(int i)
    {
        std::lock_guard<std::mutex> lock(mutex);
        order.push_back(i);
    }
};

// A capture thread that runs posted tasks on a thread of its own.
class FakeCapture : public Qorvane::CaptureThread {
public:
    FakeCapture() : m_worker(RefObj::Ptr<Qorvane::StdTaskThread>::adopt(new Qorvane::StdTaskThread("capture")))
    {
        m_worker->start();
        m_worker->post([this] { id = std::this_thread::get_id(); });
        EXPECT_TRUE(m_worker->sync());
    }
    ~FakeCapture() override { m_worker->stop(true); }
    bool postTask(std::function<void()> task) override
    {
        m_worker->post(std::move(task));
        return true;
    }
    std::thread::id id;

private:
    RefObj::Ptr<Qorvane::StdTaskThread> m_worker;
};

} // namespace

TEST(StdTaskThread, RunsInOrderSurvivesThrowsAndSyncs)
{
    TestSupport::LogCapture log;
    auto t = RefObj::Ptr<Qorvane::StdTaskThread>::adopt(new Qorvane::StdTaskThread("QVC"));
    // Queued before the thread runs, so the task that the first one posts comes after all of them.
    Recorder r;
    t->post([&] {
        r.add(1);
        t->post([&] { r.add(4); }); // after everything already queued
    });
    t->post([&] { throw std::runtime_error("boom"); });
    t->post(Qorvane::ATaskThread::Task{}); // an empty callable throws too
    t->post([&] { r.add(2); });
    t->post([&] { r.add(3); });
    t->start();
    ASSERT_TRUE(t->sync());
    EXPECT_TRUE(t->sync());
    EXPECT_EQ(r.order, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_TRUE(t->sync()); // empty queue
    size_t thrown = 0;
    for (const auto& rec : log.records())
        if (rec.text.find("Exception in DEC task:") != std::string::npos) ++thrown;
    EXPECT_EQ(thrown, 2u);
    t->stop(true);
}

TEST(StdTaskThread, StopWithoutJoinDropsQueuedTasksAndJoiningItselfThrows)
{
    auto t = RefObj::Ptr<Qorvane::StdTaskThread>::adopt(new Qorvane::StdTaskThread("QVC"));
    t->start();
    std::atomic<bool> threw{false};
    std::atomic<bool> ran{false};
    t->post([&] {
        try {
            t->stop(true);
        } catch (const Exception& e) {
            threw = std::string(e.what()) == "boost thread: trying joining itself";
        }
    });
    t->post([&] { ran = true; });
    // The first task stopped the thread: the second is dropped, and sync times out.
    EXPECT_FALSE(t->sync(200ms));
    EXPECT_TRUE(threw.load());
    EXPECT_FALSE(ran.load());
    t->stop(true);

    auto u = RefObj::Ptr<Qorvane::StdTaskThread>::adopt(new Qorvane::StdTaskThread("QVC2"));
    u->start();
    u->stop(false); // returns at once; the thread ends on its own
    EXPECT_FALSE(u->running());
}

// Tells whether the queue's lock is free, from the thread that asks.
class LockProbe : public Qorvane::StdTaskThread {
public:
    using StdTaskThread::StdTaskThread;
    bool queueLockFree()
    {
        if (!m_mutex.try_lock()) return false;
        m_mutex.unlock();
        return true;
    }
};

// Records, when the task holding it is destroyed, whether the queue's lock was free then.
struct DropWitness {
    LockProbe* queue;
    std::atomic<int>* seen;
    ~DropWitness() { *seen = queue->queueLockFree() ? 1 : 2; }
};

TEST(StdTaskThread, DropsLeftoverTasksAfterReleasingTheQueueLock)
{
    TestSupport::LogCapture log;
    auto t = RefObj::Ptr<LockProbe>::adopt(new LockProbe("QVC3"));
    std::atomic<int> seen{0};
    t->post([&] { t->stop(false); });
    {
        auto witness = std::make_shared<DropWitness>(DropWitness{t.get(), &seen});
        t->post([witness] { FAIL() << "a task queued behind the stop must not run"; });
        t->post([] {});
    }
    t->start();
    t->stop(true);
    // A dropped task may post or release what takes the lock: it is destroyed with the lock free.
    EXPECT_EQ(seen.load(), 1);
    EXPECT_GE(log.count("Tasks queue is not empty"), 2u); // one a dropped task
}

TEST(DCTaskThread, RunsOnTheCaptureThreadOrOnTheFallbackWhenHeadless)
{
    auto dc = RefObj::Ptr<Qorvane::DCTaskThread>::adopt(new Qorvane::DCTaskThread);
    // Headless: no capture thread, and sync still returns (it used to wait for ever).
    ASSERT_EQ(Qorvane::CaptureThread::instance(), nullptr);
    std::atomic<bool> ran{false};
    dc->post([&] { ran = true; });
    EXPECT_TRUE(dc->sync());
    EXPECT_TRUE(ran.load());

    // Once there is a capture thread the queue's tasks run there. sync returns once its task ran,
    // and the fallback that ran it may still hold the queue for a moment (it drains on past that
    // task): a task posted at once may still run on the fallback, in order, until the queue rests.
    FakeCapture capture;
    Qorvane::CaptureThread::setInstance(&capture);
    std::thread::id where;
    EXPECT_TRUE(TestSupport::waitFor([&] {
        dc->post([&] { where = std::this_thread::get_id(); });
        return dc->sync() && where == capture.id;
    }));
    dc->post([&] { where = std::this_thread::get_id(); });
    EXPECT_TRUE(dc->sync());
    Qorvane::CaptureThread::setInstance(nullptr);
    EXPECT_EQ(where, capture.id);
}

TEST(SyncTask, LetsTwoPartiesThroughTogetherAndOneThatGaveUpReleasesTheOther)
{
    // Two parties, twice on one barrier: each waits for the other.
    auto barrier = RefObj::Ptr<Qorvane::SyncTask>::adopt(new Qorvane::SyncTask());
    for (int round = 0; round < 2; ++round) {
        std::atomic<bool> other{false};
        std::thread t([&] { other = barrier->wait(); });
        EXPECT_TRUE(barrier->wait());
        t.join();
        EXPECT_TRUE(other.load());
    }

    // A party alone gives up after its timeout; the late one then passes at once.
    auto abandoned = RefObj::Ptr<Qorvane::SyncTask>::adopt(new Qorvane::SyncTask());
    EXPECT_FALSE(abandoned->wait(0ms));
    EXPECT_FALSE(abandoned->wait());

    // The barrier of a sync whose caller gave up lets its task through when the worker comes.
    TestSupport::LogCapture log;
    auto t = RefObj::Ptr<Qorvane::StdTaskThread>::adopt(new Qorvane::StdTaskThread("QVC4"));
    EXPECT_FALSE(t->sync(0ms)); // not started yet
    std::atomic<bool> ran{false};
    t->post([&] { ran = true; });
    t->start();
    EXPECT_TRUE(t->sync());
    EXPECT_TRUE(ran.load());
    t->stop(true);
}
