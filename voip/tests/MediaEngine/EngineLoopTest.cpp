// The engines' loop: a backup that is busy when the late start routine ends cannot acknowledge its
// interrupt, and the routine's wait for it is bounded; the engine still becomes ready, both
// workers end and the stop returns.
#include "EngineLoop.h"

#include "TestSupport/LogCapture.h"
#include "TestSupport/WaitFor.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

std::string threadName()
{
    char name[32] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    return name;
}

struct Engine {
    qv::EngineLoop loop{{"[TEST]", "  TST  ", " TST#2 "}};
};

TEST(EngineLoopTest, ABusyBackupDoesNotHoldTheLateStartForEver)
{
    TestSupport::LogCapture log;
    auto engine = std::make_shared<Engine>();
    std::promise<void> startGate, backupGate;
    auto start = startGate.get_future().share();
    auto backup = backupGate.get_future().share();
    auto stopped = std::make_shared<std::atomic<bool>>(false);
    qv::EngineLoop::Routines routines;
    routines.start = [start] { start.wait(); };
    routines.stop = [stopped](bool wasRunning) { *stopped = wasRunning; };
    engine->loop.start(engine, std::move(routines), 50ms, 300ms);
    EXPECT_TRUE(log.has("[TEST] Starting timeout"));
    ASSERT_TRUE(TestSupport::waitFor([&] { return log.has("Started backup thread"); }));

    // The primary runs the start routine: this step can only be the backup's.
    std::promise<std::string> busy;
    engine->loop.events().post([&busy, backup] {
        busy.set_value(threadName());
        backup.wait();
    });
    auto busyWorker = busy.get_future();
    ASSERT_EQ(busyWorker.wait_for(20s), std::future_status::ready);
    EXPECT_EQ(busyWorker.get(), " TST#2 ");

    startGate.set_value();
    ASSERT_TRUE(TestSupport::waitFor([&] { return engine->loop.isReady(); }));
    EXPECT_TRUE(log.has("Backup thread did not acknowledge the interrupt"));
    backupGate.set_value();

    auto joined = std::make_shared<std::atomic<bool>>(false);
    std::thread stopper([engine, joined] {
        engine->loop.stop();
        *joined = true;
    });
    if (!TestSupport::waitFor([&] { return joined->load(); }, 5s)) {
        std::string lines;
        for (const auto& t : log.texts()) lines += t + "\n";
        ADD_FAILURE() << "the stop did not return; the log:\n" << lines;
        stopper.detach();
        return;
    }
    stopper.join();
    EXPECT_TRUE(*stopped);
    EXPECT_FALSE(engine->loop.running());
    // Whichever worker took the late interrupt, the backup ends.
    EXPECT_TRUE(TestSupport::waitFor([&] { return log.has("Backup thread is stopped"); }));
}

} // namespace
