/*
 * Keeps one entry per call of a window and pairs it with the bridge that mirrors the call.
 * Incoming calls enter through newCall, outgoing ones through start with session number 0 until
 * newCall fills it in. callFinished and destroy take entries out and detach their bridges.
 */
#include "TKE/Conf/CSList.h"

#include "Log/Log.h"
#include "TKE/Conf/CSMap.h"
#include "TKE/Conf/CallEnv.h"

namespace TKE::Conf {

CSList::CSList(UIQueue* queue) : m_queue(queue)
{
    LOG_MA1("TKE::CSList[%p]::CSList()", static_cast<void*>(this));
}

CSList::~CSList()
{
    LOG_MA1("TKE::CSList[%p]::~CSList()", static_cast<void*>(this));
    if (!m_entries.empty())
        LOG_PNC("TKE:: destroy CSList[%p] with %u calls", static_cast<void*>(this),
                static_cast<unsigned>(m_entries.size()));
}

void CSList::registerList()
{
    Ptr self(this);
    CallEnv& env = CallEnv::get();
    if (env.postToEngine) env.postToEngine([self] { CSMap::addList(self.get()); });
}

CSBridge* CSList::call(uint32_t index) const noexcept
{
    return index < m_entries.size() ? m_entries[index].bridge.get() : nullptr;
}

void CSList::newCall(uint32_t n)
{
    for (Entry& e : m_entries) {
        // Matches an outgoing call whose bridge has since been attached to session n, so that no
        // second bridge is made for it.
        if (e.sessionNumber == 0 && e.bridge->sessionNumber() == n) {
            e.sessionNumber = n;
            LOG_DBG("TKE::CSList[%p] complete pending call %u %p", static_cast<void*>(this), n,
                    static_cast<void*>(e.bridge.get()));
            return;
        }
    }
    CSBridge::Ptr bridge = createBridge();
    bridge->joinToSession(n);
    m_entries.push_back(Entry{n, bridge});
    onNewCall(n, bridge.get());
}

void CSList::callFinished(uint32_t n)
{
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (it->sessionNumber != n) continue;
        CSBridge::Ptr bridge = std::move(it->bridge);
        // Erased before the callback, so the handler sees a list without the call; the local
        // bridge reference keeps the object alive through destroy.
        m_entries.erase(it);
        onCallFinished(n, bridge.get());
        bridge->destroy();
        return;
    }
    LOG_PNC("TKE:: CSList[%p] entry for call session %u not found", static_cast<void*>(this), n);
}

CSBridge* CSList::start(const StartCallInfo& start)
{
    CSBridge::Ptr bridge = createBridge();
    m_entries.push_back(Entry{0, bridge});
    bridge->startOutgoing(start);
    // The entry's reference keeps this pointer valid until callFinished or destroy.
    return bridge.get();
}

void CSList::destroy()
{
    if (!m_alive) return;
    m_alive = false;
    for (Entry& e : m_entries) e.bridge->destroy();
    m_entries.clear();
    // Holds the list until the engine thread has taken it out of the map.
    Ptr self(this);
    CallEnv& env = CallEnv::get();
    if (env.postToEngine) env.postToEngine([self] { CSMap::removeList(self.get()); });
}

} // namespace TKE::Conf
