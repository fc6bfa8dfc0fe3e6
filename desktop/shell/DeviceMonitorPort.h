#pragma once
// DeviceMonitorPort: what the media settings need of a media engine's device monitor (the voice
// engine's and the video engine's): listeners told of device-list and volume changes, called on
// the monitor's own threads. The engines provide the monitors.
#include <cstdint>

class DeviceMonitorPort {
public:
    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void onDevicesChanged() = 0;
        // recording: the microphone's volume, else the speakers'.
        virtual void onVolumeChanged(uint32_t volume, bool recording) = 0;
    };

    virtual ~DeviceMonitorPort() = default;
    virtual void addListener(Listener* listener) = 0;
    virtual void removeListener(Listener* listener) = 0;
};
