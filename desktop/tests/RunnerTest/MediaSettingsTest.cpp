#include "ASIO/Processor.h"
#include "DeviceWatch.h"
#include "WinMediaSettings.h"

#include <gtest/gtest.h>

#include <future>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace {

struct Monitor : DeviceMonitorPort {
    std::set<Listener*> listeners;
    void addListener(Listener* l) override { listeners.insert(l); }
    void removeListener(Listener* l) override { listeners.erase(l); }
};

struct Engine : ASIO::Processor {
    Engine() : Processor("ENGINE") { start(); }
    ~Engine() override { stop(true); }
    // Waits until every task posted before it has run.
    void settle()
    {
        std::promise<void> done;
        post([&] { done.set_value(); });
        done.get_future().wait();
    }
};

} // namespace

TEST(MediaSettings, NotificationsReachTheSettingsOnTheEngineThreadOnlyWhileMonitoring)
{
    Engine engine;
    Monitor voice, video;
    std::mutex lock;
    std::vector<std::string> calls;
    bool offEngine = false;
    DeviceWatch::Target target;
    target.refreshDevices = [&] {
        std::lock_guard<std::mutex> g(lock);
        offEngine |= !engine.isLoopThread();
        calls.push_back("refresh");
    };
    target.updateVolume = [&](uint32_t v, bool recording) {
        std::lock_guard<std::mutex> g(lock);
        offEngine |= !engine.isLoopThread();
        calls.push_back("volume " + std::to_string(v) + (recording ? " mic" : " speakers"));
    };
    DeviceWatch settings(target, engine, &voice, &video);
    EXPECT_TRUE(voice.listeners.empty());
    settings.startDeviceMonitoring();
    ASSERT_EQ(voice.listeners.size(), 1u);
    ASSERT_EQ(video.listeners.size(), 1u);

    // The monitors call from threads of their own.
    std::thread([&] {
        (*voice.listeners.begin())->onVolumeChanged(40, true);
        (*voice.listeners.begin())->onVolumeChanged(70, false);
        (*video.listeners.begin())->onDevicesChanged();
    }).join();
    settings.refresh();
    engine.settle();
    EXPECT_EQ(calls, (std::vector<std::string>{"volume 40 mic", "volume 70 speakers", "refresh", "refresh"}));
    EXPECT_FALSE(offEngine);

    settings.stopDeviceMonitoring();
    EXPECT_TRUE(voice.listeners.empty());
    EXPECT_TRUE(video.listeners.empty());
}

// The program's media settings watch the devices while they are active: a monitor's volume change
// reaches the settings on the engine thread, and nothing is heard once the watch stops.
TEST(MediaSettings, TheProgramsSettingsTakeTheMonitorsVolumesWhileWatching)
{
    struct Probe : WinMediaSettings {
        using WinMediaSettings::WinMediaSettings;
        using WinMediaSettings::startDevicesMonitoring;
        using WinMediaSettings::stopDevicesMonitoring;
    };
    Engine engine;
    Monitor monitor;
    Probe settings(&monitor, &engine);
    EXPECT_TRUE(monitor.listeners.empty());
    settings.startDevicesMonitoring();
    ASSERT_EQ(monitor.listeners.size(), 1u);
    std::thread([&] {
        (*monitor.listeners.begin())->onVolumeChanged(40, true);
        (*monitor.listeners.begin())->onVolumeChanged(70, false);
    }).join();
    engine.settle();
    EXPECT_EQ(settings.snapshot().inVolume, 40);
    EXPECT_EQ(settings.snapshot().outVolume, 70);

    settings.stopDevicesMonitoring();
    EXPECT_TRUE(monitor.listeners.empty());
    settings.startDevicesMonitoring();
    EXPECT_EQ(monitor.listeners.size(), 1u) << "a later activation watches again";
    settings.stopDevicesMonitoring();
}

