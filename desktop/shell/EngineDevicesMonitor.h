#pragma once
// EngineDevicesMonitor: the voice and video engines' device monitors as one DevicesMonitor: a
// listener added here hears the audio device list, the system volumes of the microphone and the
// speakers, and the camera list (qv::DevicesMonitor registers it with both engines at once). Any
// thread; the listener is called on the engines' threads.
#include "DevicesMonitor.h"

#include <map>
#include <memory>
#include <mutex>

class EngineDevicesMonitor : public DevicesMonitor {
public:
    EngineDevicesMonitor();
    ~EngineDevicesMonitor() override;

    void addListener(Listener* listener) override;
    void removeListener(Listener* listener) override;

    class Relay;

private:
    std::mutex m_lock;
    std::map<Listener*, std::unique_ptr<Relay>> m_relays;
};
