/*
 * Keeps the time up to which a persona's events were seen, in whole seconds held in the upper 32
 * bits. The first ready session starts from its login time and is ready at once; a later one asks
 * for the events since the kept time. Flush times then move that time forward through the
 * resolver's task queue.
 */
#include "ZAZ/UI/Session/EventsManager.h"

#include "Log/Log.h"
#include "ZAZ/Client.h"
#include "ZAZ/UI/Session/BasePersona.h"
#include "ZAZ/UI/Session/IOFResolveTask.h"
#include "ZAZ/UI/Session/NetClient.h"
#include "ZAZ/UI/Session/PersonaFTask.h"
#include "ZAZ/UI/Session/Resolver.h"
#include "ZAZ/UI/Session/SyncEventsRequest.h"

namespace ZAZ::UI {

void EventsManager::postEventsReady(Resolver& resolver)
{
    resolver.addTask(new PersonaFTask("EvntsReady", true, [](BasePersona& p) { p.onMissedEventsProcessed(); }));
}

void EventsManager::onSessionReady(Resolver& resolver)
{
    NetClient* nc = resolver.netClient();
    if (!nc || !nc->session()) return;
    const uint64_t login = nc->session()->getLoginTime();
    if (m_syncTime != 0) {
        auto* request = new SyncEventsRequest(&resolver, m_syncTime);
        request->doSend();
        return;
    }
    // Clearing the lower half drops the fraction: 0x6500000080000000 becomes 0x6500000000000000.
    m_syncTime = login & 0xFFFFFFFF00000000ull;
    LOG_EVT("ZAZ::UI init event manager %llu with login time %u.0", static_cast<unsigned long long>(resolver.ownerId()),
            static_cast<uint32_t>(m_syncTime >> 32));
    m_ready = true;
    postEventsReady(resolver);
}

void EventsManager::onFlushTime(Resolver& resolver, uint64_t stamp, bool makeReady)
{
    // The captured reference keeps the resolver alive until the task runs, and with it this
    // manager, which is its member.
    Resolver::Ptr r(&resolver);
    resolver.addTask(new IOFResolveTask([this, r, stamp, makeReady] { applyFlushTime(*r, stamp, makeReady); }));
}

void EventsManager::applyFlushTime(Resolver& resolver, uint64_t stamp, bool makeReady)
{
    if (makeReady) m_ready = true;
    const uint32_t seconds = static_cast<uint32_t>(stamp >> 32);
    const unsigned long long persona = resolver.ownerId();
    if (!m_ready) {
        LOG_WRN("ZAZ::UI event manager %llu flush time %u.0 ignored", persona, seconds);
        return;
    }
    const uint32_t current = static_cast<uint32_t>(m_syncTime >> 32);
    // Time only moves forward: with 100 kept, a stamp of 100.9 is cut to 100 and ignored.
    // makeReady has taken effect by then even so.
    if (seconds <= current) {
        LOG_WRN("ZAZ::UI event manager %llu flush time %u.0 ignored, have %u.0", persona, seconds, current);
        return;
    }
    m_syncTime = static_cast<uint64_t>(seconds) << 32;
    LOG_EVT("ZAZ::UI update event manager %llu sync time to %u.0", persona, seconds);
}

} // namespace ZAZ::UI
