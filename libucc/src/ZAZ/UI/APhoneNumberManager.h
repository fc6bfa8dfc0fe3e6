#pragma once
// ZAZ::UI::APhoneNumberManager: the account's phone numbers. This base follows the client's
// readiness and the numbers version the service announces; the requests are filled in by the
// numbers stage. Counted; the main client's UI thread.
#include "RefObj.h"

#include <cstdint>

namespace ZAZ::UI {

class NetClient;

class APhoneNumberManager : public RefObj {
public:
    explicit APhoneNumberManager(NetClient* client) : m_client(client) {}

    virtual void setOnline() { m_online = true; }
    virtual void setOffline() { m_online = false; }
    // Reloads the numbers when the version is newer than the one held.
    virtual void onUpdateEvent(uint64_t version)
    {
        if (version > m_version) m_version = version;
    }
    bool isOnline() const noexcept { return m_online; }
    uint64_t version() const noexcept { return m_version; }

protected:
    NetClient* m_client;
    uint64_t m_version = 0;
    bool m_online = false;
};

} // namespace ZAZ::UI
