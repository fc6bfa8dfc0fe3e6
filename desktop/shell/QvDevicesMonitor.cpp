/*
 * Adapts listeners of the port to the engines' monitor by registering a relay in place of each
 * listener. The map from listener to relay is shared between calls and guarded by the mutex.
 */
#include "QvDevicesMonitor.h"

#include "DevicesMonitor.h"

class QvDevicesMonitor::Relay final : public qv::DevicesMonitor::Listener {
public:
    explicit Relay(DeviceMonitorPort::Listener* target) : m_target(target) {}

    void onDevicesChanged() override { m_target->onDevicesChanged(); }
    void onVolumeChanged(int32_t volume, bool record) override
    {
        // Negative volumes become 0; a plain cast would turn -1 into 4294967295.
        m_target->onVolumeChanged(static_cast<uint32_t>(volume < 0 ? 0 : volume), record);
    }
    void onVideoDevicesChanged() override { m_target->onDevicesChanged(); }

private:
    DeviceMonitorPort::Listener* m_target;
};

QvDevicesMonitor::QvDevicesMonitor() = default;

QvDevicesMonitor::~QvDevicesMonitor()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The relays are unregistered while the map still owns them; they are freed only afterwards,
    // with the map.
    for (auto& [listener, relay] : m_relays) qv::DevicesMonitor::removeListener(relay.get());
}

void QvDevicesMonitor::addListener(Listener* listener)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A listener seen before gets its existing relay back, so adding it again registers the same
    // pointer.
    std::unique_ptr<Relay>& relay = m_relays[listener];
    if (!relay) relay = std::make_unique<Relay>(listener);
    qv::DevicesMonitor::addListener(relay.get());
}

void QvDevicesMonitor::removeListener(Listener* listener)
{
    Relay* relay = nullptr;
    {
        // The lock covers only the lookup. Holding it through the removal below, which waits for
        // running calls, could deadlock with a callback that enters this class.
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_relays.find(listener);
        if (it != m_relays.end()) relay = it->second.get();
    }
    // Returns once no call into the relay runs any more; the relay is kept for the next add.
    if (relay) qv::DevicesMonitor::removeListener(relay);
}
