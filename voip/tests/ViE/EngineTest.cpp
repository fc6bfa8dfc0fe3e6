/*
 * Runs the whole video engine and checks its workers, its time limits, channel ticks, hot plug,
 * channel numbers and shutdown. The engine is a single instance with threads of its own, so tests
 * post tasks to its loop and then wait for an atomic flag or a log line before they check
 * anything. The fixture sets generous limits before each test and shuts the engine down
 * afterwards, while the log is still there to receive its lines. Tests about lateness shorten the
 * limits themselves.
 */
#include "../Common/ServiceAside.h"
#include "ASIO/Processor.h"
#include "Media/Streams/Call.h"
#include "Media/Video/Capture/ScriptedVideoDeviceMonitor.h"
#include "ViE/Channel.h"
#include "ViE/DeviceManager.h"
#include "ViE/DeviceMonitor.h"
#include "ViE/Engine.h"
#include "ViE/Factory.h"

#include "TestSupport/LogCapture.h"
#include "TestSupport/ScopedEnv.h"
#include "TestSupport/WaitFor.h"

#include <boost/asio/post.hpp>
#include <gtest/gtest.h>
#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <stdexcept>

using namespace qv::ViE;
using TestSupport::ScopedEnv;

namespace {

// Linux thread names take at most 16 bytes with the terminator, so 32 are plenty. Blanks are part
// of a name, and the expected texts in the tests include them.
std::string threadName()
{
    char name[32] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    return name;
}

// The name of the worker that runs the next task posted to the engine.
std::string workerOfNextTask(Engine& engine)
{
    // Both values are shared with the task, so a task that runs after the wait has given up still
    // writes to live memory.
    auto name = std::make_shared<std::string>();
    auto done = std::make_shared<std::atomic<bool>>(false);
    boost::asio::post(engine.eventLoop(), [name, done] {
        *name = threadName();
        *done = true;
    });
    // The flag is set after the name, so once it reads true the name is complete and can be read
    // from this thread.
    EXPECT_TRUE(TestSupport::waitFor([&] { return done->load(); }));
    return *name;
}

class Ticker final : public ChannelTicker {
public:
    Ticker(std::mutex& m, std::vector<uint32_t>& order, uint32_t id, bool throws)
        : m_mutex(m), m_order(order), m_id(id), m_throws(throws)
    {}
    void onStatsTimer() override
    {
        {
            // Ticks arrive on an engine thread while the test reads the list, so both sides take
            // this mutex.
            std::lock_guard lock(m_mutex);
            m_order.push_back(m_id);
        }
        // Comes after the entry is made, so a failing ticker still shows up in the order.
        if (m_throws) throw std::runtime_error("boom");
    }

private:
    // Both are references to the test's locals, so a ticker has to be taken out of the engine
    // before those go.
    std::mutex& m_mutex;
    std::vector<uint32_t>& m_order;
    uint32_t m_id;
    bool m_throws;
};

class ViEEngine : public ::testing::Test {
protected:
    voiptest::ServiceAside aside; // a video engine of its own
    // Ten seconds keeps a slow machine from hitting a limit in tests that aren't about lateness.
    void SetUp() override { Engine::setLimitsForTests(std::chrono::seconds(10), std::chrono::seconds(10)); }
    void TearDown() override
    {
        // Also runs after tests that have already shut down, where it does nothing for lack of an
        // instance.
        Engine::shutdown();
        Engine::setLimitsForTests(std::chrono::seconds(10), std::chrono::seconds(10));
    }
    // Where each text first appears in the log, or npos.
    size_t at(const std::string& text)
    {
        // Whole texts are compared, and the first match counts. A missing text gives npos, the
        // largest value, and so sorts after every line that is there.
        const auto texts = log.texts();
        auto it = std::find(texts.begin(), texts.end(), text);
        return it == texts.end() ? std::string::npos : size_t(it - texts.begin());
    }

    TestSupport::LogCapture log; // outlives the engine: TearDown shuts it down
    ScopedEnv camera{"TK_TEST_CAMERA", "1"};
};

} // namespace

TEST_F(ViEEngine, LateStartUpRunsTheBackupWorkerUntilThePrimaryIsReady)
{
    // The camera list takes longer than the start limit: the start-up task is late.
    ScopedEnv slow("TK_TEST_CAMERA_SLOW_MS", "1500");
    // The camera list needs 1500 ms against a limit of 300 ms, so start-up returns with a warning
    // while the primary still has over a second of work left.
    Engine::setLimitsForTests(std::chrono::milliseconds(300), std::chrono::seconds(10));
    Engine::startup({});
    Engine* engine = Engine::instance();
    ASSERT_TRUE(engine);
    EXPECT_TRUE(log.has(Log::WRN, "[ViE] Starting timeout"));
    // Channel work posted meanwhile runs on the backup worker.
    EXPECT_EQ(workerOfNextTask(*engine), " VIE#2 ");
    // Waits for both lines, since the start-up sequence and the backup's end are logged from
    // different threads.
    ASSERT_TRUE(TestSupport::waitFor([&] {
        return log.has("Backup thread terminated") && log.has("Backup thread is stopped");
    }));
    EXPECT_TRUE(engine->ready());
    // The starter's lines and the primary's, each in order (the two interleave).
    const std::vector<std::vector<std::string>> sequences = {
        {"[ViE] Starting...", "[ViE] Starting timeout", "Started backup thread"},
        {"[ViE] Starting timeout", "[ViE] Started"},
        {"[ViE] Starting...", "Starting", "Interrupting backup thread...", "Interrupted backup thread",
         "Terminating backup thread...", "Backup thread terminated"},
    };
    for (const auto& sequence : sequences) {
        for (size_t i = 1; i < sequence.size(); ++i) {
            // The order check alone would accept a missing later line, because npos is greater
            // than any position.
            EXPECT_NE(at(sequence[i]), std::string::npos) << sequence[i];
            EXPECT_LT(at(sequence[i - 1]), at(sequence[i])) << sequence[i - 1] << " before " << sequence[i];
        }
    }
    // Ties the backup's own line in between those of the thread that starts it and the thread that
    // interrupts it.
    EXPECT_LT(at("Started backup thread"), at("Backup thread is interrupted"));
    EXPECT_LT(at("Backup thread is interrupted"), at("Interrupted backup thread"));
    EXPECT_EQ(log.count(Log::FLT, "Primary thread got interrupt request"), 0u);
    // Afterwards only the primary runs tasks.
    EXPECT_EQ(workerOfNextTask(*engine), "  VIE  ");
    const auto devices = engine->devices();
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(devices[0].name(), "Test Pattern Camera");
    EXPECT_EQ(engine->capabilities(devices[0]).size(), 6u);
    // Called here and not left to TearDown, so that its log line and the cleared instance can be
    // checked.
    Engine::shutdown();
    EXPECT_TRUE(log.has("[ViE] Stopped"));
    EXPECT_EQ(Engine::instance(), nullptr);
}

TEST_F(ViEEngine, TimelyStartTicksChannelsInNumberOrder)
{
    Engine::shutdown(); // without an instance: nothing
    Engine::startup({"Hidden Camera"});
    Engine* engine = Engine::instance();
    Engine::startup({});
    // The same pointer shows that a second start-up neither replaces nor restarts the running
    // engine.
    EXPECT_EQ(Engine::instance(), engine);
    EXPECT_FALSE(log.has(Log::WRN, "[ViE] Already started")); // the second start-up did nothing
    EXPECT_FALSE(log.has("[ViE] Starting timeout"));
    EXPECT_TRUE(engine->ready());
    std::mutex mutex;
    std::vector<uint32_t> order;
    Ticker a(mutex, order, 1, false), b(mutex, order, 2, true), c(mutex, order, 3, false);
    // The numbers handed out match the ids given to the tickers, so the recorded order can be read
    // as channel numbers.
    EXPECT_EQ(engine->registerChannel(&a), 1u);
    EXPECT_EQ(engine->registerChannel(&b), 2u);
    EXPECT_EQ(engine->registerChannel(&c), 3u);
    ASSERT_TRUE(TestSupport::waitFor([&] {
        std::lock_guard lock(mutex);
        // Six entries make two full rounds of three channels. The second round shows that the
        // failure in channel 2 stopped neither it nor channel 3.
        return order.size() >= 6;
    }));
    // The engine holds plain pointers to these tickers, so they are removed before the locals are
    // destroyed.
    engine->destroyChannel(1);
    engine->destroyChannel(2);
    engine->destroyChannel(3);
    std::lock_guard lock(mutex);
    // More ticks may have come in before the channels were removed, so only the first six are
    // compared.
    EXPECT_EQ(std::vector<uint32_t>(order.begin(), order.begin() + 6), (std::vector<uint32_t>{1, 2, 3, 1, 2, 3}));
    EXPECT_TRUE(log.has(Log::FLT, "Channel's(id=2) timer event failure: boom"));
}

TEST_F(ViEEngine, TheNamesGivenAtStartUpAreExcludedExactly)
{
    Engine::startup({"Hidden Camera", "Other"});
    // Matching is by the exact text: a change of case or a blank at either end makes it a
    // different name, and the empty name is not excluded.
    const struct {
        const char* name;
        bool excluded;
    } cases[] = {{"Hidden Camera", true}, {"Other", true},          {"hidden camera", false},
                 {"Hidden Camera ", false}, {" Hidden Camera", false}, {"", false}};
    for (const auto& c : cases) EXPECT_EQ(Engine::isExcludedDevice(c.name), c.excluded) << c.name;
    Engine::shutdown();
    Engine::startup({});
    EXPECT_FALSE(Engine::isExcludedDevice("Hidden Camera")); // a new start-up's list replaces the old
}

TEST_F(ViEEngine, SynchronousCallsHaveALimitAndAreRefusedOnTheWorkers)
{
    Engine::startup({});
    Engine* engine = Engine::instance();
    ASSERT_TRUE(engine->ready());
    // A worker busy past the limit: the call answers empty and says so.
    auto release = std::make_shared<std::atomic<bool>>(false);
    // Keeps the loop's worker spinning until the flag is set, so a call that needs this worker
    // can't be answered.
    boost::asio::post(engine->eventLoop(), [release] {
        while (!*release) std::this_thread::yield();
    });
    // Shortened only once the engine is ready, so that the start itself keeps its long limit.
    Engine::setLimitsForTests(std::chrono::seconds(10), std::chrono::milliseconds(300));
    EXPECT_TRUE(engine->devices().empty());
    EXPECT_TRUE(log.has(Log::WRN, "[ViE] Synchronous call not done in 300 ms, answered empty"));
    Engine::setLimitsForTests(std::chrono::seconds(10), std::chrono::seconds(10));
    *release = true;
    // The same call now gets its answer, so the one that timed out left the engine usable.
    EXPECT_EQ(engine->devices().size(), 1u);
    // On a worker the call would wait for itself: refused at once.
    auto done = std::make_shared<std::atomic<bool>>(false);
    // Starts at 99, which no answer here can be, so a 0 afterwards must come from the refused
    // call.
    auto count = std::make_shared<size_t>(99);
    boost::asio::post(engine->eventLoop(), [engine, done, count] {
        *count = engine->devices().size();
        *done = true;
    });
    ASSERT_TRUE(TestSupport::waitFor([&] { return done->load(); }));
    EXPECT_EQ(*count, 0u);
    EXPECT_TRUE(log.has(Log::FLT, "[ViE] Synchronous call refused on an engine worker"));
}

namespace {

class DevicesListener final : public DeviceMonitorListener {
public:
    void onVideoDevicesChanged() override { ++told; }
    // Atomic because the engine calls the listener on its own thread while the test polls the
    // value.
    std::atomic<int> told{0};
};

} // namespace

TEST_F(ViEEngine, HotPlugRebuildsTheListAndTellsListenersOnce)
{
    Engine::startup({});
    Engine* engine = Engine::instance();
    ASSERT_TRUE(engine->ready());
    DevicesListener listener;
    engine->addDevicesListener(&listener);
    // Kept for comparison: a rebuild puts a new manager in place and does not refresh the old one.
    const auto before = engine->deviceManager();
    ASSERT_EQ(Media::Video::Capture::ScriptedVideoDeviceMonitor::AnnounceAll(true, "test-pattern-camera"), 1u);
    // A second change right behind the first belongs to the same burst, so the listener must still
    // be told once.
    Media::Video::Capture::ScriptedVideoDeviceMonitor::AnnounceAll(true, "test-pattern-camera");
    ASSERT_TRUE(TestSupport::waitFor([&] { return listener.told >= 1; }));
    EXPECT_NE(engine->deviceManager(), before); // rebuilt before the listeners heard of it
    EXPECT_EQ(log.count("DeviceMonitor got device list changed event"), 1u);
    // The listener is a local of this test, and the engine knows it only by its address, so it is
    // removed as soon as it has done its part.
    engine->removeDevicesListener(&listener);
    EXPECT_EQ(listener.told, 1);

    // The first frame's settings are confirmed once; later rebuilds use the confirmed engine.
    engine->setConfirmedCaptureSettings(1, PF_YUY2);
    engine->setConfirmedCaptureSettings(1, PF_YUY2);
    // The old values in the text, -1 and Unknown, stand for nothing confirmed yet. The repeated
    // call with equal settings must not log again.
    ASSERT_TRUE(TestSupport::waitFor([&] {
        return log.has(Log::EVT, "Updating confimed capture settings: (-1,Unknown) => (1,YUY2)");
    }));
    EXPECT_EQ(workerOfNextTask(*engine), "  VIE  "); // the second task has run too
    EXPECT_EQ(log.countContaining("Updating confimed capture settings"), 1u);
    // Both calls sit in one task and run in order, so when the failback line appears the rebuild
    // before it is done and the engine number can be checked.
    boost::asio::post(engine->eventLoop(), [engine] {
        engine->onDevicesChanged();
        engine->onCaptureEngineFailback(1, 0, false);
    });
    ASSERT_TRUE(TestSupport::waitFor([&] { return log.has("Capture engine failback: src=1, dst=0, success=0"); }));
    EXPECT_EQ(Factory::currentEngine(), 1);
    // The factory would otherwise keep engine 1 for the tests that follow.
    Factory::resetForTests();
}

TEST_F(ViEEngine, ChannelsAreNumberedOnceAndCallsGetTheThreeLayersLimits)
{
    Engine::startup({});
    Engine* engine = Engine::instance();
    // Declared before the channels that are made with it, so it is destroyed after them.
    ASIO::Processor service("VIE-TEST");
    auto one = engine->createChannel(service);
    auto two = engine->createChannel(service);
    auto three = engine->createChannel(service);
    EXPECT_EQ(one->id(), 1u);
    EXPECT_EQ(two->id(), 2u);
    EXPECT_EQ(three->id(), 3u);
    two.reset(); // unregisters itself
    // Number 2 is free again but is not given out a second time; the next channel gets 4.
    EXPECT_EQ(engine->createChannel(service)->id(), 4u);
    engine->destroyChannel(7);
    // An unknown number is only logged. Channel 2 has left no such line, so its removal took place
    // just once.
    EXPECT_TRUE(log.has(Log::FLT, "Channel with ID=7 doesn't exist"));
    EXPECT_FALSE(log.has(Log::FLT, "Channel with ID=2 doesn't exist"));
    // 720p layers of 1340 kbps together: 1.1 and 1.2 times that, in bps.
    auto call = engine->createCall().value();
    // Worked out, 1340 x 1.1 = 1474 kbps is the minimum, and 1340 x 1.2 = 1608 kbps is both the
    // start and the maximum.
    EXPECT_EQ(call->GetBitrateConfig().min_bitrate_bps, 1474000);
    EXPECT_EQ(call->GetBitrateConfig().start_bitrate_bps, 1608000);
    EXPECT_EQ(call->GetBitrateConfig().max_bitrate_bps, 1608000);
}

// A wait that re-arms itself on the loop (as a live call's renderer does) does not hold up the
// shutdown; what was queued before it still runs.
TEST_F(ViEEngine, ShutdownReturnsWhileAWaitOnTheLoopIsStillArmed)
{
    Engine::startup({});
    Engine* engine = Engine::instance();
    ASSERT_TRUE(engine->ready());
    struct Ticking {
        explicit Ticking(boost::asio::io_context& loop) : timer(loop) {}
        boost::asio::steady_timer timer;
        std::atomic<int> ticks{0};
    };
    auto ticking = std::make_shared<Ticking>(engine->eventLoop());
    // Lets the test read the ticks later without becoming an owner of the timer.
    const std::weak_ptr<Ticking> watch = ticking;
    auto arm = std::make_shared<std::function<void()>>();
    // The function reaches itself through a weak pointer. A strong one stored inside it would form
    // a cycle, and neither it nor the timer would ever be freed.
    std::weak_ptr<std::function<void()>> weakArm = arm;
    *arm = [ticking, weakArm] {
        // The strong copy goes into the pending wait, which thereby keeps the function alive until
        // it fires or is dropped.
        auto self = weakArm.lock();
        ticking->timer.expires_after(std::chrono::milliseconds(20));
        ticking->timer.async_wait([ticking, self](const boost::system::error_code& ec) {
            // A cancelled wait ends the chain here and arms no further one.
            if (ec) return;
            ++ticking->ticks;
            if (self) (*self)();
        });
    };
    boost::asio::post(engine->eventLoop(), [arm] { (*arm)(); });
    // Two ticks are needed: the first comes from the posted task, and only the second proves that
    // the wait arms itself again.
    ASSERT_TRUE(TestSupport::waitFor([&] {
        const auto t = watch.lock();
        return t && t->ticks.load() >= 2;
    }));
    // From here the loop's pending wait alone holds the timer, which goes with the loop: a timer
    // destroyed after its loop would reach into services that are gone.
    ticking.reset();
    arm.reset();

    auto done = std::make_shared<std::atomic<bool>>(false);
    // Shutdown runs on a detached thread, so a shutdown that hangs shows up as a failed check
    // after five seconds and doesn't block the test at this point. The flag is shared because that
    // thread may outlive this function.
    std::thread([done] {
        Engine::shutdown();
        *done = true;
    }).detach();
    EXPECT_TRUE(TestSupport::waitFor([&] { return done->load(); }, std::chrono::seconds(5)))
        << "the shutdown waits on the armed timer";
}
