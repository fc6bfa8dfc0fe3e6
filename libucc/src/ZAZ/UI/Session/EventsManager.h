#pragma once
// ZAZ::UI::EventsManager: a persona's event synchronisation: remembers up to which server time its
// events were seen, asks for the missed ones after a reconnection and tells the persona when they
// were processed. A plain member of the resolver; the network loop only.
#include <cstdint>

namespace ZAZ::UI {

class Resolver;

class EventsManager {
public:
    void reset() noexcept { m_ready = false; }
    void onSessionReady(Resolver& resolver);
    void onFlushTime(Resolver& resolver, uint64_t stamp, bool makeReady);
    // The flush step, run in the resolver's task order.
    void applyFlushTime(Resolver& resolver, uint64_t stamp, bool makeReady);
    // Queues the persona's "missed events processed" step.
    static void postEventsReady(Resolver& resolver);

    uint64_t syncTime() const noexcept { return m_syncTime; }
    bool isReady() const noexcept { return m_ready; }

private:
    uint64_t m_syncTime = 0;
    bool m_ready = false;
};

} // namespace ZAZ::UI
