#include "ZAZ/UI/Session/AcessTokenManager.h"

#include "Log/Log.h"
#include "ZAZ/UI/Session/AClient.h"
#include "ZAZ/UI/Session/NetClient.h"
#include "ZAZ/UI/Session/RefreshRequest.h"

namespace ZAZ::UI {

AcessTokenManager::AcessTokenManager(NetClient* netClient) : m_netClient(netClient)
{
    LOG_MA1("ZAZ::UI::AcessTokenManager[%p]::AcessTokenManager()", static_cast<void*>(this));
}

AcessTokenManager::~AcessTokenManager()
{
    LOG_MA1("ZAZ::UI::AcessTokenManager[%p]::~AcessTokenManager()", static_cast<void*>(this));
    if (m_checkWait) m_checkWait->cancel();
}

void AcessTokenManager::take(const ZAZ::ClientConnectInfo& settings)
{
    m_accessToken = settings.accessToken;
    m_refreshToken = settings.refreshToken;
    m_apiAddress = settings.apiBase;
    m_clientId = settings.clientId;
    m_clientSecret = settings.clientSecret;
    m_expiry = static_cast<uint32_t>(settings.expiresAt);
    m_deviceId = settings.deviceId;
    m_deviceName = settings.deviceName;
}

void AcessTokenManager::setConnectionInfo(const ZAZ::ClientConnectInfo& settings)
{
    if (isStopped()) return;
    if (settings.accessToken.empty() || settings.refreshToken.empty() || settings.apiBase.empty()) {
        LOG_EVT("ZAZ::UI AcessTokenManager ignore connection info, no necessary information provided");
        return;
    }
    if (m_apiAddress.empty()) {
        take(settings);
        LOG_EVT("ZAZ::UI AcessTokenManager inited");
        armCheck(delays.firstCheckMs);
        return;
    }
    // A revoked manager would never refresh again: fresh tokens from a new sign-in restart it.
    if (m_revoked && settings.refreshToken != m_refreshToken) {
        take(settings);
        m_revoked = false;
        LOG_EVT("ZAZ::UI AcessTokenManager re-inited after revocation");
        armCheck(delays.firstCheckMs);
        return;
    }
    if (settings.accessToken != m_accessToken || settings.refreshToken != m_refreshToken ||
        settings.apiBase != m_apiAddress) {
        LOG_PNC("ZAZ::UI AcessTokenManager information changed but ignored");
    }
}

void AcessTokenManager::armCheck(uint32_t ms)
{
    if (m_checkWait) m_checkWait->cancel();
    Ptr self(this);
    m_checkWait = m_netClient->clock().wait(ms, [self] {
        self->m_checkWait = nullptr;
        self->check();
    });
}

void AcessTokenManager::check()
{
    if (isStopped() || m_revoked) return;
    if (!m_refresh) {
        int32_t remaining = static_cast<int32_t>(m_expiry - m_netClient->io_serverTime());
        if (remaining < delays.refreshBelowSec) {
            LOG_EVT("ZAZ::UI access token expired in %i seconds (at %u), start refresh now", remaining, m_expiry);
            start(true);
        } else {
            LOG_DBG("ZAZ::UI access token expired in %i seconds", remaining);
        }
    }
    if (!isStopped() && !m_revoked) armCheck(delays.checkPeriodMs);
}

void AcessTokenManager::start(bool delayed)
{
    if (m_revoked || m_apiAddress.empty()) {
        LOG_DBG("ZAZ::UI access token manager ignore start (%i, %i)", m_revoked ? 1 : 0, m_apiAddress.empty() ? 1 : 0);
        return;
    }
    NetClient::Ptr nc(m_netClient);
    nc->postToUI(0, [nc] {
        if (AClient* client = nc->client()) client->onTokenRefreshStarted();
    });
    nc->io_ioStarted();
    m_refresh = makeRef<RefreshRequest>(nc->loop(), this);
    if (delayed) {
        m_refresh->sendLater(delays.sendDelayMs);
    } else {
        m_refresh->send();
    }
}

void AcessTokenManager::forceRefresh()
{
    if (isStopped()) return;
    if (m_refresh) {
        LOG_DBG("ZAZ::UI AcessTokenManager force refresh ignored, refresh in progress");
        return;
    }
    start(false);
}

void AcessTokenManager::replaceTokens(const std::string& accessToken, const std::string& refreshToken,
                                      uint32_t expiresIn)
{
    if (isStopped()) return;
    if (m_apiAddress.empty() || accessToken.empty() || refreshToken.empty()) {
        LOG_EVT("ZAZ::UI AcessTokenManager replaced tokens ignored, not inited or incomplete");
        return;
    }
    Ptr keep(this);
    NetClient::Ptr nc(m_netClient);
    // A refresh under way still sends the old refresh token, which the service now takes as a replay.
    if (RefObj::Ptr<RefreshRequest> refresh = std::move(m_refresh)) {
        refresh->cancel();
        nc->io_ioFinished();
    }
    LOG_EVT("ZAZ::UI AcessTokenManager tokens replaced");
    m_revoked = false;
    if (!m_checkWait) armCheck(delays.checkPeriodMs);
    takeTokens(accessToken, refreshToken, expiresIn);
}

void AcessTokenManager::onTokens(const std::string& accessToken, const std::string& refreshToken, uint32_t expiresIn)
{
    if (isStopped()) return;
    Ptr keep(this);
    m_refresh = nullptr;
    NetClient::Ptr nc(m_netClient);
    nc->io_ioFinished();
    takeTokens(accessToken, refreshToken, expiresIn);
}

void AcessTokenManager::takeTokens(const std::string& accessToken, const std::string& refreshToken,
                                   uint32_t expiresIn)
{
    NetClient::Ptr nc(m_netClient);
    uint32_t now = nc->io_serverTime();
    m_accessToken = accessToken;
    m_refreshToken = refreshToken;
    m_expiry = expiresIn + now;
    uint32_t expiry = m_expiry;
    nc->postToUI(0, [nc, accessToken, refreshToken, expiry] {
        if (AClient* client = nc->client()) client->onTokenUpdated(accessToken, refreshToken, expiry);
    });
}

void AcessTokenManager::onRevoked()
{
    if (isStopped()) return;
    Ptr keep(this);
    m_revoked = true;
    m_refresh = nullptr;
    NetClient::Ptr nc(m_netClient);
    nc->io_ioFinished();
    nc->postToUI(0, [nc] {
        if (AClient* client = nc->client()) client->onTokenRevoked();
    });
}

void AcessTokenManager::onRequestEnded(RefreshRequest* request)
{
    if (m_refresh.get() == request) m_refresh = nullptr;
}

void AcessTokenManager::stop()
{
    m_netClient = nullptr;
    if (m_checkWait) {
        m_checkWait->cancel();
        m_checkWait = nullptr;
    }
    if (RefObj::Ptr<RefreshRequest> refresh = std::move(m_refresh)) refresh->cancel();
}

} // namespace ZAZ::UI
