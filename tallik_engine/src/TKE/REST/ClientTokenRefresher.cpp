/*
 * Links the chat client's token renewal with the held web requests: a request for renewal goes to
 * the client, and its outcome comes back as a restart or a failure of those requests.
 */
#include "TKE/REST/ClientTokenRefresher.h"

#include "Log/Log.h"
#include "TKE/AppConfig.h"
#include "TKE/IdentitySection.h"
#include "TKE/REST/Request.h"
#include "ZAZ/UI/Session/AClient.h"

namespace TKE::REST {

void ClientTokenRefresher::requestAccessTokenRefresh()
{
    m_client.requestAccessTokenRefresh();
}

void ClientTokenRefresher::onTokenUpdated()
{
    if (AppConfig* config = AppConfig::instance()) {
        IdentitySection identity;
        // Loaded first, so that saving replaces the three token fields and keeps the section's
        // others.
        config->loadSection(identity);
        const ZAZ::ClientConnectInfo& settings = m_client.settings();
        identity.access_token = settings.accessToken;
        identity.refresh_token = settings.refreshToken;
        identity.expires_at = settings.expiresAt;
        config->saveSection(identity, 0);
    } else {
        LOG_WRN("TKE::REST no configuration: refreshed tokens are not stored");
    }
    Request::postRestartWaiting();
}

void ClientTokenRefresher::onTokenRevoked()
{
    Request::postFailHeld("token revoked");
}

} // namespace TKE::REST
