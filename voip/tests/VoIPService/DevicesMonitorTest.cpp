// The device listener relay: one listener of the media settings hears the voice engine's volumes
// and the video engine's camera list, and nothing once removed.
#include "../Common/ServiceAside.h"
#include "../VoESupport/VoEFixture.h"
#include "DevicesMonitor.h"
#include "Media/Video/Capture/ScriptedVideoDeviceMonitor.h"
#include "ViE/Engine.h"
#include "VoE/Engine.h"

#include "TestSupport/ScopedEnv.h"
#include "TestSupport/WaitFor.h"

#include <boost/asio/post.hpp>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace {

using Media::Video::Capture::ScriptedVideoDeviceMonitor;

class Listener final : public qv::DevicesMonitor::Listener {
public:
    void onDevicesChanged() override { ++audioChanges; }
    void onVolumeChanged(int32_t volume, bool record) override
    {
        std::lock_guard lock(mutex);
        volumes.emplace_back(volume, record);
    }
    void onVideoDevicesChanged() override { ++videoChanges; }
    size_t volumeCount()
    {
        std::lock_guard lock(mutex);
        return volumes.size();
    }

    std::atomic<int> audioChanges{0}, videoChanges{0};
    std::mutex mutex;
    std::vector<std::pair<int32_t, bool>> volumes;
};

class DevicesMonitorRelay : public VoETest::EngineFixture {
protected:
    void SetUp() override
    {
        VoETest::EngineFixture::SetUp();
        start();
        qv::ViE::Engine::startup({});
    }
    void TearDown() override
    {
        qv::ViE::Engine::shutdown();
        VoETest::EngineFixture::TearDown();
    }

    // Returns once every task posted to the video engine before has run.
    void drainVideoLoop()
    {
        auto done = std::make_shared<std::atomic<bool>>(false);
        boost::asio::post(qv::ViE::Engine::instance()->eventLoop(), [done] { *done = true; });
        ASSERT_TRUE(TestSupport::waitFor([&] { return done->load(); }));
    }

    voiptest::ServiceAside aside; // engines of its own, not those of a service another test runs
    TestSupport::ScopedEnv camera{"TK_TEST_CAMERA", "1"};
};

TEST_F(DevicesMonitorRelay, OneListenerHearsBothEnginesUntilItIsRemoved)
{
    ASSERT_TRUE(qv::VoE::Engine::instance() && qv::ViE::Engine::instance()->ready());
    Listener listener;
    qv::DevicesMonitor::addListener(&listener);
    qv::DevicesMonitor::addListener(&listener); // once only
    // The voice engine's monitor reports both volumes to its first listener.
    ASSERT_TRUE(TestSupport::waitFor([&] { return listener.volumeCount() == 2; }));
    {
        std::lock_guard lock(listener.mutex);
        EXPECT_TRUE(listener.volumes[0].second);
        EXPECT_FALSE(listener.volumes[1].second);
    }
    ASSERT_EQ(ScriptedVideoDeviceMonitor::AnnounceAll(true, "test-pattern-camera"), 1u);
    ASSERT_TRUE(TestSupport::waitFor([&] { return listener.videoChanges == 1; }));

    qv::DevicesMonitor::removeListener(&listener);
    EXPECT_EQ(log.countContaining("Removed DeviceMonitor's listener("), 2u); // the voice and video monitors
    qv::DevicesMonitor::removeListener(&listener);                           // removed: nothing
    ScriptedVideoDeviceMonitor::AnnounceAll(false, "test-pattern-camera");
    ASSERT_TRUE(TestSupport::waitFor([&] { return log.count("DeviceMonitor got device list changed event") == 2; }));
    drainVideoLoop(); // the listeners of that change have been called
    EXPECT_EQ(listener.videoChanges, 1);

    // Added again, it hears the next change.
    qv::DevicesMonitor::addListener(&listener);
    ScriptedVideoDeviceMonitor::AnnounceAll(true, "test-pattern-camera");
    ASSERT_TRUE(TestSupport::waitFor([&] { return listener.videoChanges == 2; }));
    qv::DevicesMonitor::removeListener(&listener);
}

// A listener that removes itself from its own call (on the video engine's worker) returns from
// it and hears nothing after.
TEST_F(DevicesMonitorRelay, AListenerRemovesItselfFromItsOwnCall)
{
    ASSERT_TRUE(qv::VoE::Engine::instance() && qv::ViE::Engine::instance()->ready());
    struct SelfRemoving final : qv::DevicesMonitor::Listener {
        void onDevicesChanged() override {}
        void onVolumeChanged(int32_t, bool) override { ++volumes; }
        void onVideoDevicesChanged() override
        {
            qv::DevicesMonitor::removeListener(this);
            ++calls;
        }
        std::atomic<int> volumes{0}, calls{0};
    } listener;
    qv::DevicesMonitor::addListener(&listener);
    ASSERT_TRUE(TestSupport::waitFor([&] { return listener.volumes == 2; })); // the voice engine is done with it
    ASSERT_EQ(ScriptedVideoDeviceMonitor::AnnounceAll(true, "test-pattern-camera"), 1u);
    ASSERT_TRUE(TestSupport::waitFor([&] { return listener.calls == 1; }));
    ScriptedVideoDeviceMonitor::AnnounceAll(false, "test-pattern-camera");
    ASSERT_TRUE(TestSupport::waitFor([&] { return log.count("DeviceMonitor got device list changed event") == 2; }));
    drainVideoLoop();
    EXPECT_EQ(listener.calls, 1);
}

} // namespace
