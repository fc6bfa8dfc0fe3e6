#pragma once
// WinMediaSettings: the media settings' watch of the devices. Between the start and the stop of
// device monitoring it listens to the voice and video engines' device monitors and hands each
// notification to the media settings as a task on the engine thread, never on a monitor's thread.
// refresh() is the UI's device refresh.
#include "DevicesMonitor.h"

#include <functional>

class WinMediaSettings : public DevicesMonitor::Listener {
public:
    // What the media settings do on the engine thread.
    struct Target {
        std::function<void()> refreshDevices;
        std::function<void(uint32_t volume, bool recording)> updateVolume;
    };

    // Hands a task to the engine thread.
    using Post = std::function<void(std::function<void()>)>;

    // Monitors may be null (an engine without one).
    WinMediaSettings(Target target, Post engine, DevicesMonitor* voice, DevicesMonitor* video);
    ~WinMediaSettings() override;

    void startDeviceMonitoring();
    void stopDeviceMonitoring();
    void refresh();

    void onDevicesChanged() override { refresh(); }
    void onVolumeChanged(uint32_t volume, bool recording) override;

private:
    Target m_target;
    Post m_engine;
    DevicesMonitor* m_voice;
    DevicesMonitor* m_video;
    bool m_monitoring = false;
};
