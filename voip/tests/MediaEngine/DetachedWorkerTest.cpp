// Dropped media engines stop on a worker of their own that the session registry keeps until its
// thread is joined: a finished worker removes itself through the service loop, and the join of
// every worker (the service's stop) waits for one whose engine is still stopping.
#include "../Common/ServiceFixture.h"
#include "DetachedWorker.h"
#include "MediaEngine.h"
#include "MediaEngineDetachedWorker.h"
#include "OLCManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <future>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// An engine whose stop waits until the test lets it go.
class HeldEngine : public qv::MediaEngine {
public:
    explicit HeldEngine(ASIO::EventLoop& loop) : qv::MediaEngine(1, loop) {}
    int32_t localPort() const override { return -1; }
    void stop() override
    {
        entered = true;
        release.wait();
        ++stops;
        qv::MediaEngine::stop();
    }
    std::atomic<bool> entered{false};
    std::atomic<int> stops{0};
    std::shared_future<void> release;
};

// An engine whose stop joins every detached worker: on its worker's own thread.
class SelfJoiningEngine : public qv::MediaEngine {
public:
    explicit SelfJoiningEngine(ASIO::EventLoop& loop) : qv::MediaEngine(1, loop) {}
    int32_t localPort() const override { return -1; }
    void stop() override
    {
        try {
            qv::OLCManager::instance().joinDetachedWorkers();
        } catch (const std::system_error& e) {
            error = e.what();
        }
        countAfter = qv::OLCManager::instance().detachedWorkerCount();
        done = true;
        qv::MediaEngine::stop();
    }
    std::string error;
    size_t countAfter = 0;
    std::atomic<bool> done{false};
};

// Records where its callback ran and that its finished hook followed it.
class RecordingWorker : public qv::DetachedWorker<std::string> {
public:
    std::vector<std::string> events;
    std::thread::id callbackThread;

protected:
    void onFinished() override { events.push_back("finished"); }
};

TEST(DetachedWorkers, TheCallbackGetsTheValueOnTheWorkersThreadThenTheFinishedHookRuns)
{
    auto worker = std::make_shared<RecordingWorker>();
    RecordingWorker* w = worker.get();
    worker->start(
        [w](std::string value) {
            w->callbackThread = std::this_thread::get_id();
            w->events.push_back("callback " + value);
        },
        std::string("value"));
    worker->join();
    EXPECT_EQ(worker->events, (std::vector<std::string>{"callback value", "finished"}));
    EXPECT_NE(worker->callbackThread, std::this_thread::get_id());
    EXPECT_FALSE(worker->running());
}

TEST(DetachedWorkers, AWorkerStartsOnlyWithACallbackAndAnOwner)
{
    auto owned = std::make_shared<RecordingWorker>();
    EXPECT_THROW(owned->start({}, "value"), std::bad_function_call);
    EXPECT_FALSE(owned->running());
    RecordingWorker unowned;
    EXPECT_THROW(unowned.start([](std::string) {}, "value"), std::bad_weak_ptr);
    EXPECT_FALSE(unowned.running());
}

// An engine dropped twice is one engine of the worker's set: it stops once.
TEST(DetachedWorkers, AFinishedWorkerLeavesTheRegistryThroughTheServiceLoop)
{
    for (const size_t drops : {1u, 2u}) {
        SCOPED_TRACE(drops);
        auto& loop = voiptest::serviceLoop();
        auto engine = std::make_shared<HeldEngine>(loop);
        std::promise<void> go;
        engine->release = go.get_future().share();
        go.set_value();
        const size_t before = qv::OLCManager::instance().detachedWorkerCount();
        qv::MediaEngineDetachedWorker::stopEngines(std::vector<qv::MediaEngine::Ptr>(drops, engine));
        EXPECT_EQ(qv::OLCManager::instance().detachedWorkerCount(), before + 1);
        ASSERT_TRUE(voiptest::pumpUntil([&] { return qv::OLCManager::instance().detachedWorkerCount() == before; }));
        EXPECT_EQ(engine->stops.load(), 1);
    }
}

TEST(DetachedWorkers, JoiningAllWaitsForAnEngineStillStopping)
{
    auto& loop = voiptest::serviceLoop();
    auto engine = std::make_shared<HeldEngine>(loop);
    std::promise<void> go;
    engine->release = go.get_future().share();
    qv::MediaEngineDetachedWorker::stopEngines({engine});
    ASSERT_TRUE(voiptest::pumpUntil([&] { return engine->entered.load(); }));
    std::atomic<bool> joined{false};
    std::thread stopper([&] {
        qv::OLCManager::instance().joinDetachedWorkers();
        joined = true;
    });
    EXPECT_FALSE(joined.load()) << "the engine still stops";
    go.set_value();
    stopper.join();
    EXPECT_TRUE(joined.load());
    EXPECT_EQ(engine->stops.load(), 1);
    EXPECT_EQ(qv::OLCManager::instance().detachedWorkerCount(), 0u);
    TestSupport::drain(loop.ioContext()); // the worker's own removal finds nothing left
}

TEST(DetachedWorkers, JoiningAllFromAWorkersOwnThreadFailsAndKeepsTheWorker)
{
    auto& loop = voiptest::serviceLoop();
    const size_t before = qv::OLCManager::instance().detachedWorkerCount();
    auto engine = std::make_shared<SelfJoiningEngine>(loop);
    qv::MediaEngineDetachedWorker::stopEngines({engine});
    ASSERT_TRUE(voiptest::pumpUntil([&] { return engine->done.load(); }));
    EXPECT_EQ(engine->error.rfind("boost thread: trying joining itself", 0), 0u) << engine->error;
    EXPECT_EQ(engine->countAfter, before + 1) << "the worker stays registered";
    // Its own removal through the service loop still comes once it has finished.
    ASSERT_TRUE(voiptest::pumpUntil([&] { return qv::OLCManager::instance().detachedWorkerCount() == before; }));
}

} // namespace
