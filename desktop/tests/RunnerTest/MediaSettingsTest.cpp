#include "ASIO/Processor.h"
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

// The settings are the monitors' listener themselves: device-list changes, volume changes and the
// UI's refresh reach them as tasks on the engine thread, only between the start and the stop.
TEST(MediaSettings, NotificationsReachTheSettingsOnTheEngineThreadOnlyWhileMonitoring)
{
    struct Probe : WinMediaSettings {
        using WinMediaSettings::WinMediaSettings;
        using WinMediaSettings::startDevicesMonitoring;
        using WinMediaSettings::stopDevicesMonitoring;
        void refreshDevices() override
        {
            std::lock_guard<std::mutex> g(lock);
            offEngine |= !engine->isLoopThread();
            ++refreshes;
        }
        Engine* engine = nullptr;
        std::mutex lock;
        int refreshes = 0;
        bool offEngine = false;
    };
    Engine engine;
    Monitor monitors;
    Probe settings(&monitors, &engine);
    settings.engine = &engine;
    EXPECT_TRUE(monitors.listeners.empty());
    settings.startDevicesMonitoring();
    ASSERT_EQ(monitors.listeners.size(), 1u);
    EXPECT_EQ(*monitors.listeners.begin(), static_cast<DeviceMonitorPort::Listener*>(&settings));

    // The monitors call from threads of their own.
    std::thread([&] {
        DeviceMonitorPort::Listener& face = settings;
        face.onVolumeChanged(40, true);
        face.onVolumeChanged(70, false);
        face.onDevicesChanged();
    }).join();
    settings.refresh();
    engine.settle();
    EXPECT_EQ(settings.snapshot().inVolume, 40);
    EXPECT_EQ(settings.snapshot().outVolume, 70);
    {
        std::lock_guard<std::mutex> g(settings.lock);
        EXPECT_EQ(settings.refreshes, 2);
        EXPECT_FALSE(settings.offEngine);
    }

    settings.stopDevicesMonitoring();
    EXPECT_TRUE(monitors.listeners.empty());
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

