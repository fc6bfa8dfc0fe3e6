// Dropped media engines stop on a worker of their own that the session registry keeps until its
// thread is joined: a finished worker removes itself through the service loop, and the join of
// every worker (the service's stop) waits for one whose engine is still stopping.
#include "../Common/ServiceFixture.h"
#include "MediaEngine.h"
#include "MediaEngineDetachedWorker.h"
#include "OLCManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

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

TEST(DetachedWorkers, AFinishedWorkerLeavesTheRegistryThroughTheServiceLoop)
{
    auto& loop = voiptest::serviceLoop();
    auto engine = std::make_shared<HeldEngine>(loop);
    std::promise<void> go;
    engine->release = go.get_future().share();
    go.set_value();
    const size_t before = qv::OLCManager::instance().detachedWorkerCount();
    qv::MediaEngineDetachedWorker::stopEngines({engine});
    EXPECT_EQ(qv::OLCManager::instance().detachedWorkerCount(), before + 1);
    ASSERT_TRUE(voiptest::pumpUntil([&] { return qv::OLCManager::instance().detachedWorkerCount() == before; }));
    EXPECT_EQ(engine->stops.load(), 1);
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

} // namespace
