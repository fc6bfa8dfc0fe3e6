#pragma once
// ZAZ::UI::ANLCache: the number-lookup cache of a client. This base only follows the client's
// readiness; lookups are filled in by the numbers stage. Counted; the UI thread.
#include "RefObj.h"

namespace ZAZ::UI {

class NetClient;

class ANLCache : public RefObj {
public:
    explicit ANLCache(NetClient* client) : m_client(client) {}

    // Goes online and sends the pending lookups.
    virtual void sendPending() { m_online = true; }
    // Goes offline.
    virtual void onDisconnected() { m_online = false; }
    bool isOnline() const noexcept { return m_online; }

protected:
    NetClient* m_client;
    bool m_online = false;
};

} // namespace ZAZ::UI
