#pragma once
// ZAZ::UI::AcessTokenManager: keeps the signed-in user's access token fresh: checks its expiry on a
// timer (first 20 s after initialisation, then every 10 min) and refreshes it through "/token"
// with the refresh token when less than 12 h are left; reports new tokens or a revocation to the
// UI client. The process's only sender of a refresh token. Thread: the network loop only.
#include "RefObj.h"
#include "ZAZ/ClientConnectInfo.h"
#include "ZAZ/UI/Session/LoopClock.h"

#include <cstdint>
#include <string>

namespace ZAZ::UI {

class NetClient;
class RefreshRequest;

class AcessTokenManager : public RefObj {
public:
    using Ptr = RefObj::Ptr<AcessTokenManager>;

    struct Delays {
        uint32_t firstCheckMs = 20000;
        uint32_t checkPeriodMs = 600000;
        uint32_t sendDelayMs = 10000;
        uint32_t retryMs = 10000;
        int32_t refreshBelowSec = 43200;
    };

    explicit AcessTokenManager(NetClient* netClient);
    ~AcessTokenManager() override;

    void setConnectionInfo(const ZAZ::ClientConnectInfo& settings);
    void forceRefresh();
    // Tokens the service issued outside a refresh (a number change): they replace the held pair, a
    // refresh still carrying the old refresh token is dropped, and the UI client hears them as
    // refreshed tokens. expiresIn 0: none given, the next check refreshes.
    void replaceTokens(const std::string& accessToken, const std::string& refreshToken, uint32_t expiresIn);
    void stop();

    // Told by the refresh request on the loop.
    void onTokens(const std::string& accessToken, const std::string& refreshToken, uint32_t expiresIn);
    void onRevoked();
    void onRequestEnded(RefreshRequest* request);

    NetClient* netClient() const noexcept { return m_netClient; }
    bool isRevoked() const noexcept { return m_revoked; }
    bool isStopped() const noexcept { return m_netClient == nullptr; }
    bool isInitialised() const noexcept { return !m_apiAddress.empty(); }
    bool isRefreshing() const noexcept { return static_cast<bool>(m_refresh); }
    uint32_t expiry() const noexcept { return m_expiry; }
    const std::string& apiAddress() const noexcept { return m_apiAddress; }
    const std::string& accessToken() const noexcept { return m_accessToken; }
    const std::string& refreshToken() const noexcept { return m_refreshToken; }
    const std::string& clientId() const noexcept { return m_clientId; }
    const std::string& clientSecret() const noexcept { return m_clientSecret; }
    const std::string& deviceId() const noexcept { return m_deviceId; }
    const std::string& deviceName() const noexcept { return m_deviceName; }
    // Development only: lets "/token" go over plain http.
    bool allowPlainText = false;
    Delays delays;

private:
    void take(const ZAZ::ClientConnectInfo& settings);
    void armCheck(uint32_t ms);
    void check();
    void start(bool delayed);
    // Stores the pair with its expiry and posts it to the UI client.
    void takeTokens(const std::string& accessToken, const std::string& refreshToken, uint32_t expiresIn);

    NetClient* m_netClient;
    std::string m_accessToken;
    std::string m_refreshToken;
    std::string m_apiAddress;
    std::string m_clientId;
    std::string m_clientSecret;
    uint32_t m_expiry = 0;
    bool m_revoked = false;
    std::string m_deviceId;
    std::string m_deviceName;
    LoopClock::Wait::Ptr m_checkWait;
    RefObj::Ptr<RefreshRequest> m_refresh;
};

} // namespace ZAZ::UI
