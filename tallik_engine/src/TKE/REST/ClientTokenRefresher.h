#pragma once
// TKE::REST::ClientTokenRefresher: the web API's token refresher over the main chat client, whose
// token manager is the process's only sender of the refresh token. A bearer request refused with
// "invalid_token" asks the client; the client adapter reports the outcome here from its hooks.
// Owned by the user session that owns the client (TKE::UI::UserSession); its client outlives it.
// Thread: the main UI thread.
#include "TKE/REST/TokenRefresher.h"

#include <string>

namespace ZAZ::UI {
class AClient;
}

namespace TKE::REST {

class ClientTokenRefresher : public TokenRefresher {
public:
    explicit ClientTokenRefresher(ZAZ::UI::AClient& client) noexcept : m_client(client) {}

    void requestAccessTokenRefresh() override;
    // From the client's onAuthTokenUpdated: the identity section takes the new tokens, then the held
    // bearer requests run again.
    void onTokenUpdated();
    // From the client's onAuthTokenRevoked: the held bearer requests fail.
    void onTokenRevoked();

private:
    ZAZ::UI::AClient& m_client;
};

} // namespace TKE::REST
