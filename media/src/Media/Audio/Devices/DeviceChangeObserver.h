#pragma once
// Media::Audio::Devices::DeviceChangeObserver: told when the system's devices changed (added,
// removed, or a new default). Called on the device module's own thread; the observer posts to its
// thread and calls refreshDevices() there.
namespace Media::Audio::Devices {

class DeviceChangeObserver {
public:
    virtual ~DeviceChangeObserver() = default;
    virtual void onDevicesChanged() = 0;
};

} // namespace Media::Audio::Devices
