#include "ASIO/Processor.h"
#include "DesktopMediaSettings.h"
#include "TKE/Conf/CallEnv.h"
#include "WinMediaSettings.h"

#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace {

struct Monitor : DevicesMonitor {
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
    WinMediaSettings::Target target;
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
    WinMediaSettings settings(target, [&engine](std::function<void()> task) { engine.post(std::move(task)); }, &voice, &video);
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

// The program's media settings take the monitor's system volumes as theirs while they watch the
// devices (a call makes them), on the engine thread; they stop listening when they go.
TEST(MediaSettings, TheSystemVolumesBecomeTheProgramsVolumesWhileItWatchesTheDevices)
{
    Engine engine;
    Monitor monitor;
    const auto onEngine = [&engine](const std::function<void()>& fn) {
        std::promise<void> done;
        engine.post([&] {
            fn();
            done.set_value();
        });
        done.get_future().wait();
    };
    // The media settings watch the devices only while the VoIP service runs.
    TKE::Conf::CallEnv::get().voipStarted = [] { return true; };
    std::unique_ptr<DesktopMediaSettings> settings;
    onEngine([&] {
        settings = std::make_unique<DesktopMediaSettings>(
            [&engine](std::function<void()> task) { engine.post(std::move(task)); }, &monitor);
    });
    EXPECT_TRUE(monitor.listeners.empty());
    onEngine([&] { settings->updateActivity(true); });
    ASSERT_EQ(monitor.listeners.size(), 1u);
    std::thread([&] {
        (*monitor.listeners.begin())->onVolumeChanged(64, true);
        (*monitor.listeners.begin())->onVolumeChanged(80, false);
    }).join();
    engine.settle();
    TKE::Conf::MSBridge::State state;
    onEngine([&] { state = settings->snapshot(); });
    EXPECT_EQ(state.inVolume, 64);
    EXPECT_EQ(state.outVolume, 80);
    onEngine([&] { settings.reset(); });
    EXPECT_TRUE(monitor.listeners.empty());
    TKE::Conf::CallEnv::reset();
}
