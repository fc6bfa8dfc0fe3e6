#pragma once
// QvDevicesMonitor: the device monitors of the media engines (the voice engine's audio devices and
// volumes, the video engine's cameras, both through qv::DevicesMonitor) as one DeviceMonitorPort.
// Each listener gets one relay of its own, kept from its first add; a camera change reaches it as a
// device change. Called on the engine thread; the relays are called on the engines' threads.
#include "DeviceMonitorPort.h"

#include <map>
#include <memory>
#include <mutex>

class QvDevicesMonitor : public DeviceMonitorPort {
public:
    QvDevicesMonitor();
    ~QvDevicesMonitor() override;

    void addListener(Listener* listener) override;
    void removeListener(Listener* listener) override;

private:
    class Relay;
    std::mutex m_mutex;
    std::map<Listener*, std::unique_ptr<Relay>> m_relays;
};
