#include "DevicesMonitor.h"

#include "Log/Log.h"
#include "ViE/DeviceMonitor.h"
#include "ViE/Engine.h"
#include "VoE/DevicesListener.h"
#include "VoE/Engine.h"

#include <map>
#include <memory>
#include <mutex>

namespace qv {

namespace {

class Relay final : public VoE::DevicesListener, public ViE::DeviceMonitorListener {
public:
    // False when the relay already had a listener.
    bool attach(DevicesMonitor::Listener* target)
    {
        std::lock_guard lock(m_mutex);
        if (m_target) return false;
        m_target = target;
        return true;
    }
    // Returns once no call into the listener runs any more (but for the caller's own, when a
    // listener removes itself from a call); false when it had none.
    bool detach()
    {
        std::lock_guard lock(m_mutex);
        if (!m_target) return false;
        m_target = nullptr;
        return true;
    }

    void onDevicesListChanged() override
    {
        std::lock_guard lock(m_mutex);
        if (m_target) m_target->onDevicesChanged();
    }
    void onVolumeChanged(int32_t percent, bool isRecord) override
    {
        std::lock_guard lock(m_mutex);
        if (m_target) m_target->onVolumeChanged(percent, isRecord);
    }
    void onVideoDevicesChanged() override
    {
        std::lock_guard lock(m_mutex);
        if (m_target) m_target->onVideoDevicesChanged();
    }

private:
    std::recursive_mutex m_mutex;
    DevicesMonitor::Listener* m_target = nullptr;
};

// The relay of a listener, made on first use and never freed (relays are never looked up under
// their own lock, so a listener may add or remove listeners from its calls).
Relay* relayOf(DevicesMonitor::Listener* listener, bool create)
{
    static std::mutex lock;
    static auto* relays = new std::map<DevicesMonitor::Listener*, std::unique_ptr<Relay>>;
    std::lock_guard guard(lock);
    auto it = relays->find(listener);
    if (it != relays->end()) return it->second.get();
    if (!create) return nullptr;
    return relays->emplace(listener, std::make_unique<Relay>()).first->second.get();
}

} // namespace

void DevicesMonitor::addListener(Listener* listener)
{
    if (!listener) return;
    Relay* relay = relayOf(listener, true);
    if (!relay->attach(listener)) return;
    if (VoE::Engine* voice = VoE::Engine::instance())
        voice->addDevicesListener(relay);
    else
        LOG_WRN("DevicesMonitor: no voice engine for listener(%p)", static_cast<void*>(listener));
    if (ViE::Engine* video = ViE::Engine::instance())
        video->addDevicesListener(relay);
    else
        LOG_WRN("DevicesMonitor: no video engine for listener(%p)", static_cast<void*>(listener));
}

void DevicesMonitor::removeListener(Listener* listener)
{
    Relay* relay = relayOf(listener, false);
    if (!relay || !relay->detach()) return;
    if (VoE::Engine* voice = VoE::Engine::instance()) voice->removeDevicesListener(relay);
    if (ViE::Engine* video = ViE::Engine::instance()) video->removeDevicesListener(relay);
}

} // namespace qv
