#include "DevicesMonitor.h"

#include "Log/Log.h"
#include "Utils/Mutex.h"
#include "ViE/DeviceMonitor.h"
#include "ViE/Engine.h"
#include "VoE/DevicesListener.h"
#include "VoE/Engine.h"

#include <map>
#include <memory>
#include <thread>
#include <utility>

namespace qv {

namespace {

class Relay final : public VoE::DevicesListener, public ViE::DeviceMonitorListener {
public:
    // True when the engines are to hear of the relay now: false when it already had a listener, or
    // when the listener attaches again from its own call after detaching in it (the relay is still
    // with the engines then).
    bool attach(DevicesMonitor::Listener* target) TK_EXCLUDES(m_mutex)
    {
        Utils::MutexLock lock(m_mutex);
        if (m_target) return false;
        m_target = target;
        return !std::exchange(m_detachedInCall, false);
    }
    // Returns once no call into the listener runs any more; true when the engines are to let go of
    // the relay now. A listener that removes itself from its own call returns at once, and the
    // relay leaves the engines when that call has ended, outside the call lock: an engine thread
    // waiting to deliver to the relay holds its engine's lock, which letting go of it needs.
    bool detach() TK_EXCLUDES(m_callMutex, m_mutex)
    {
        {
            Utils::MutexLock lock(m_mutex);
            if (!m_target) return false;
            m_target = nullptr;
            if (m_callingThread == std::this_thread::get_id()) {
                m_detachedInCall = true;
                return false;
            }
        }
        Utils::MutexLock call(m_callMutex); // the call in flight ends
        return true;
    }
    // The engines let go of the relay.
    void leaveEngines()
    {
        if (VoE::Engine* voice = VoE::Engine::instance()) voice->removeDevicesListener(this);
        if (ViE::Engine* video = ViE::Engine::instance()) video->removeDevicesListener(this);
    }

    void onDevicesListChanged() override
    {
        relay([](DevicesMonitor::Listener& t) { t.onDevicesChanged(); });
    }
    void onVolumeChanged(int32_t percent, bool isRecord) override
    {
        relay([percent, isRecord](DevicesMonitor::Listener& t) { t.onVolumeChanged(percent, isRecord); });
    }
    void onVideoDevicesChanged() override
    {
        relay([](DevicesMonitor::Listener& t) { t.onVideoDevicesChanged(); });
    }

private:
    // One call into the listener at a time, without m_mutex held, so that the listener may detach
    // itself or attach again from its call.
    template <class Call>
    void relay(Call call) TK_EXCLUDES(m_callMutex, m_mutex)
    {
        bool leave = false;
        {
            Utils::MutexLock calling(m_callMutex);
            DevicesMonitor::Listener* target;
            {
                Utils::MutexLock lock(m_mutex);
                target = m_target;
                if (!target) return;
                m_callingThread = std::this_thread::get_id();
            }
            call(*target);
            Utils::MutexLock lock(m_mutex);
            m_callingThread = std::thread::id();
            leave = std::exchange(m_detachedInCall, false);
        }
        if (leave) leaveEngines();
    }

    Utils::Mutex m_callMutex TK_ACQUIRED_BEFORE(m_mutex);
    Utils::Mutex m_mutex;
    DevicesMonitor::Listener* m_target TK_GUARDED_BY(m_mutex) = nullptr;
    std::thread::id m_callingThread TK_GUARDED_BY(m_mutex); // the thread in a call into m_target
    bool m_detachedInCall TK_GUARDED_BY(m_mutex) = false;   // the listener removed itself in that call
};

// The relay of a listener, made on first use and never freed (relays are never looked up under
// their own lock, so a listener may add or remove listeners from its calls).
Relay* relayOf(DevicesMonitor::Listener* listener, bool create)
{
    static Utils::Mutex lock;
    static auto* relays = new std::map<DevicesMonitor::Listener*, std::unique_ptr<Relay>>;
    Utils::MutexLock guard(lock);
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
    if (relay && relay->detach()) relay->leaveEngines();
}

} // namespace qv
