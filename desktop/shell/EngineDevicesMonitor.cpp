/*
 * Bridges two listener interfaces: each listener added here gets a Relay of its own, which is
 * registered with qv::DevicesMonitor and forwards its calls. The map owns the relays, and m_lock
 * keeps map and registration in step. Forwarding does not take that lock.
 */
#include "EngineDevicesMonitor.h"

// The engines' relay (voip/src); this folder's DevicesMonitor.h shadows its name.
#include "../../voip/src/DevicesMonitor.h"

class EngineDevicesMonitor::Relay : public qv::DevicesMonitor::Listener {
public:
    explicit Relay(DevicesMonitor::Listener* to) : m_to(to) {}
    void onDevicesChanged() override { m_to->onDevicesChanged(); }
    void onVolumeChanged(int32_t volume, bool record) override
    {
        // Without the clamp a volume of -1 would turn into 4294967295 in the unsigned cast.
        m_to->onVolumeChanged(static_cast<uint32_t>(volume < 0 ? 0 : volume), record);
    }
    void onVideoDevicesChanged() override { m_to->onDevicesChanged(); }

private:
    DevicesMonitor::Listener* m_to;
};

EngineDevicesMonitor::EngineDevicesMonitor() = default;

EngineDevicesMonitor::~EngineDevicesMonitor()
{
    std::lock_guard<std::mutex> g(m_lock);
    // Relays are detached before the map destroys them.
    for (auto& [listener, relay] : m_relays) qv::DevicesMonitor::removeListener(relay.get());
}

void EngineDevicesMonitor::addListener(Listener* listener)
{
    std::lock_guard<std::mutex> g(m_lock);
    auto& relay = m_relays[listener];
    // A listener added twice keeps its one relay, so a single removal is enough.
    if (relay) return;
    relay = std::make_unique<Relay>(listener);
    qv::DevicesMonitor::addListener(relay.get());
}

void EngineDevicesMonitor::removeListener(Listener* listener)
{
    std::lock_guard<std::mutex> g(m_lock);
    auto it = m_relays.find(listener);
    if (it == m_relays.end()) return;
    // A removed relay is detached by qv::DevicesMonitor: an engine that still holds it calls nothing.
    qv::DevicesMonitor::removeListener(it->second.get());
    m_relays.erase(it);
}
