/*
 * Checks that a burst of device changes leads to one rebuild of the list and one call per
 * listener, and that closing stops both. A scripted source announces arrivals, the monitor's
 * thread picks them up, and the rebuild and the listeners run on an event loop that the test pumps
 * itself. Tests therefore call plug first and drain second. Because the loop runs on the test's
 * thread, plain integers are enough as counters.
 */
#include "Media/Video/Capture/ScriptedVideoDeviceMonitor.h"
#include "ViE/DeviceMonitor.h"

#include "ASIO/EventLoop.h"

#include "TestSupport/LogCapture.h"
#include "TestSupport/WaitFor.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace qv::ViE;
using Media::Video::Capture::ScriptedVideoDeviceMonitor;

namespace {

class Listener final : public DeviceMonitor::Listener {
public:
    explicit Listener(bool throws = false) : m_throws(throws) {}
    void onVideoDevicesChanged() override
    {
        ++told;
        // Thrown after counting, so the count still shows that the listener was reached.
        if (m_throws) throw std::runtime_error("listener broke");
    }
    int told = 0;

private:
    bool m_throws;
};

class ViEDeviceMonitor : public ::testing::Test {
protected:
    ViEDeviceMonitor()
    {
        auto source = std::make_unique<ScriptedVideoDeviceMonitor>();
        // The pointer is taken before ownership moves into the monitor and is valid only as long
        // as the monitor lives.
        script = source.get();
        monitor = std::make_unique<DeviceMonitor>(
            loop.ioContext(), [this] { ++rebuilds; }, std::move(source));
    }
    // Announces n arrivals and waits until the monitor's thread has seen them all.
    void plug(int n)
    {
        // Counts from the present number, so plug can be called several times against one log.
        const size_t before = log.count("Video devices list has changed");
        for (int i = 0; i < n; ++i) script->Announce(true, "test-pattern-camera");
        ASSERT_TRUE(TestSupport::waitFor([&] { return log.count("Video devices list has changed") == before + n; }));
    }
    // Runs the loop until nothing is left to run (the one-second wait included).
    void drain()
    {
        // A context that has run out of work stays stopped, and a second run would return at once
        // without this.
        loop.ioContext().restart();
        loop.ioContext().run();
    }

    // Members are destroyed in reverse order: the monitor goes before the loop whose context it
    // was given, and the log goes last.
    TestSupport::LogCapture log;
    ASIO::EventLoop loop{false};
    ScriptedVideoDeviceMonitor* script = nullptr;
    std::unique_ptr<DeviceMonitor> monitor;
    int rebuilds = 0;
};

} // namespace

TEST_F(ViEDeviceMonitor, ABurstOfChangesGivesOneRebuildAndOneNotification)
{
    Listener a;
    monitor->addListener(&a);
    monitor->addListener(&a);
    EXPECT_EQ(log.countContaining(") already exists"), 1u);
    plug(3);
    drain();
    EXPECT_EQ(rebuilds, 1);
    EXPECT_EQ(a.told, 1);
    EXPECT_EQ(log.count("DeviceMonitor got device list changed event"), 1u);
    // A later change is a new burst.
    plug(1);
    drain();
    EXPECT_EQ(rebuilds, 2);
    EXPECT_EQ(a.told, 2);
    monitor->removeListener(&a);
    monitor->removeListener(&a); // unknown now: silent
    EXPECT_EQ(log.countContaining("Removed DeviceMonitor's listener("), 1u);
}

TEST_F(ViEDeviceMonitor, AThrowingListenerDoesNotStopTheOthers)
{
    // The throwing listener stands in the middle, so there is one on each side of it to be
    // affected.
    Listener a, b(true), c;
    monitor->addListener(&a);
    monitor->addListener(&b);
    monitor->addListener(&c);
    plug(1);
    drain();
    EXPECT_EQ(a.told, 1);
    EXPECT_EQ(b.told, 1);
    EXPECT_EQ(c.told, 1);
    EXPECT_EQ(log.count(Log::FLT, "failed to handle event about devices list changes: listener broke"), 1u);
}

TEST_F(ViEDeviceMonitor, CloseCancelsTheWaitAndRefusesListeners)
{
    Listener a;
    monitor->addListener(&a);
    plug(1);
    loop.ioContext().restart();
    // Runs only what is ready and does not wait, so the rebuild is still pending when the monitor
    // is closed.
    loop.ioContext().poll(); // the wait is armed
    monitor->close();
    monitor->close();
    // Would run the rebuild and call the listener if the wait were still alive.
    drain();
    EXPECT_EQ(rebuilds, 0);
    EXPECT_EQ(a.told, 0);
    EXPECT_EQ(log.count("Closing..."), 1u);
    monitor->addListener(&a);
    EXPECT_TRUE(log.has(Log::FLT, "DeviceMonitor is already closed"));
    monitor.reset(); // joins the monitor's thread
    EXPECT_TRUE(log.has("Stopped system events listening"));
}
