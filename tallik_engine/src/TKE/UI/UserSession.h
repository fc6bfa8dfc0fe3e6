#pragma once
// TKE::UI::UserSession: the engine's side of one signed-in session. Owns the session's UC client,
// its subscription list and its device-session list; connects the client with the subscription id
// and the chat token (and, for the stored identity, its tokens, with the client as the web API's
// token refresher), keeps the presence code the user chose (5 while a call is active), becomes the
// application's current session once the client is ready, and opens chats.
// Abstract: the C interface creates the client and the lists. Lifecycle: init, start, any number of
// presence, call-state and chat operations, close, destroy, last release.
// Thread: the main window's UI thread; only the current-session steps run on the engine thread.
#include "TKE/REST/ClientTokenRefresher.h"
#include "TKE/UI/DeviceSessionList.h"
#include "TKE/UI/SubscriptionList.h"
#include "TKE/UI/UserSessionBase.h"
#include "ZAZ/ChatID.h"

#include <cstdint>
#include <memory>
#include <string>

namespace ZAZ::UI {
class AChat;
class AClient;
} // namespace ZAZ::UI

namespace TKE::UI {

class UserSession : public UserSessionBase {
public:
    using Ptr = RefObj::Ptr<UserSession>;

    // Presence codes: 1 active (the initial code), 5 do not disturb (also sent during a call),
    // 3 away, 0 appear offline; a negative code disconnects the client.
    static constexpr int32_t kActive = 1;
    static constexpr int32_t kDoNotDisturb = 5;
    // Connection settings' flag and code of the session's logins.
    static constexpr uint32_t kLoginCode = 29;

    UserSession();
    // Frees nothing: destroy() releases the owned objects.
    ~UserSession() override;

    virtual SubscriptionList::Ptr createSubscriptionList() = 0;
    // The UC client bound to this session; the session owns it until destroy().
    virtual ZAZ::UI::AClient* createClient() = 0;
    virtual DeviceSessionList::Ptr createDeviceSessionList() = 0;
    virtual void onRecentChanged() {}
    virtual void fixUpReady();
    // The open-chat operations hand the chat they found here.
    virtual void selectChat(ZAZ::UI::AChat* /*chat*/) {}
    virtual void init();
    virtual void start(const std::string& subscriptionId, const std::string& wsToken, const std::string& talkURL);
    virtual void stop();
    virtual void close();
    virtual void destroy();
    virtual void activate();
    // From the client adapter on every change of the client's connection state.
    virtual void onClientStateChanged();
    // The chat session refused the account: stopped, not closed.
    virtual void onBlocked(const std::string& reason);
    virtual void onCallForChatClosed(const UCP::ChatID& /*chat*/) {}

    // Tokens the service issued outside a refresh (a number change): while this session owns the
    // tokens, its client's token manager refreshes with them from now on. expiresIn 0: none given.
    void replaceTokens(const std::string& accessToken, const std::string& refreshToken, uint32_t expiresIn);
    void setOnlineStatus(int32_t code);
    void setActiveCallStatus(bool active);

    // UserSessionBase.
    bool hasClient() const override { return m_client != nullptr; }
    void openChatByUCID(const ZAZ::UserChatID& ucid) override;
    void openChat(const ZAZ::UserChatID& chat, bool onDemand) override;
    void openPrivateChat(uint64_t peerId) override;
    std::string ownDisplayName() const override;
    std::string ownEmail() const override;
    OwnProfile ownProfile() const override;

    ZAZ::UI::AClient* client() const noexcept { return m_client; }
    SubscriptionList* subscriptions() const noexcept { return m_subscriptions.get(); }
    DeviceSessionList* deviceSessions() const noexcept { return m_deviceSessions.get(); }
    int32_t manualOnlineCode() const noexcept { return m_manualOnlineCode; }
    bool activeCall() const noexcept { return m_activeCall; }
    uint64_t uid() const noexcept override { return m_uid; }
    // The web API's token refresher over the client while this session owns the tokens (the client
    // adapter forwards the client's token hooks to it), or null.
    REST::ClientTokenRefresher* tokenRefresher() const noexcept { return m_refresher.get(); }

protected:
    // The presence decision, run after every change.
    void updateOnlineStatus();

private:
    // Posts to the engine thread a step, holding this session, that makes it the application's
    // current session or removes it as such.
    void postCurrentSession(bool current);
    // The client model's own user of a persona takes the names of its saved profile.
    void followSavedProfile(const REST::SubscriptionInfo& saved);
    void dropRefresher();

    uint64_t m_uid = 0;
    ZAZ::UI::AClient* m_client = nullptr;
    SubscriptionList::Ptr m_subscriptions;
    DeviceSessionList::Ptr m_deviceSessions;
    int32_t m_manualOnlineCode = kActive;
    bool m_activeCall = false;
    std::unique_ptr<REST::ClientTokenRefresher> m_refresher;
};

} // namespace TKE::UI
