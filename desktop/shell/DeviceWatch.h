#pragma once
// DeviceWatch: the media settings' watch of the devices. Between the start and the stop of
// device monitoring it listens to the voice and video engines' device monitors and hands each
// notification to the media settings as a task on the engine thread, never on a monitor's thread.
// refresh() is the UI's device refresh.
#include "ASIO/EventLoop.h"
#include "DeviceMonitorPort.h"

#include <functional>

class DeviceWatch : public DeviceMonitorPort::Listener {
public:
    // What the media settings do on the engine thread.
    struct Target {
        std::function<void()> refreshDevices;
        std::function<void(uint32_t volume, bool recording)> updateVolume;
    };

    // Monitors may be null (an engine without one).
    DeviceWatch(Target target, ASIO::EventLoop& engine, DeviceMonitorPort* voice, DeviceMonitorPort* video);
    ~DeviceWatch() override;

    void startDeviceMonitoring();
    void stopDeviceMonitoring();
    void refresh();

    void onDevicesChanged() override { refresh(); }
    void onVolumeChanged(uint32_t volume, bool recording) override;

private:
    Target m_target;
    ASIO::EventLoop& m_engine;
    DeviceMonitorPort* m_voice;
    DeviceMonitorPort* m_video;
    bool m_monitoring = false;
};
