#include "TKE/UI/UserSession.h"

#include "Log/Log.h"
#include "TKE/Application.h"
#include "TKE/DecimalId.h"
#include "TKE/EngineThread.h"
#include "TKE/IdentitySection.h"
#include "TKE/REST/Request.h"
#include "ZAZ/ClientConnectInfo.h"
#include "ZAZ/SocialInfo.h"
#include "ZAZ/UI/Chats/AChatsList.h"
#include "ZAZ/UI/Session/AClient.h"
#include "ZAZ/UI/Session/APersona.h"
#include "ZAZ/UI/Session/NetClient.h"
#include "ZAZ/UI/Contacts/AUser.h"


namespace TKE::UI {

namespace {

// The own user's record in the client's main persona, or null.
const ZAZ::UI::AUserInfo* ownInfo(const ZAZ::UI::AClient* client)
{
    if (!client || !client->mainPersona()) return nullptr;
    const ZAZ::UI::AUser* user = client->mainPersona()->user();
    return user ? &user->info() : nullptr;
}

} // namespace

UserSession::UserSession()
{
    LOG_MA1("TKE::UI::UserSession[%p]::UserSession()", static_cast<void*>(this));
}

UserSession::~UserSession()
{
    LOG_MA1("TKE::UI::UserSession[%p]::~UserSession()", static_cast<void*>(this));
}

void UserSession::init()
{
    m_subscriptions = createSubscriptionList();
    m_deviceSessions = createDeviceSessionList();
    m_client = createClient();
    if (m_subscriptions)
        m_subscriptions->onProfileSaved = [this](const REST::SubscriptionInfo& saved) { followSavedProfile(saved); };
}

void UserSession::followSavedProfile(const REST::SubscriptionInfo& saved)
{
    ZAZ::UI::NetClient* net = m_client ? m_client->netClient() : nullptr;
    if (!net || !m_subscriptions) return;
    // The main subscription is the account's own user; a persona's names its persona's user.
    const uint64_t user = saved.id == m_subscriptions->mainId() ? m_client->ownUid() : saved.userId;
    if (user != 0) net->renamePersonaUser(user, saved.firstName, saved.lastName);
}

void UserSession::start(const std::string& subscriptionId, const std::string& wsToken, const std::string& talkURL)
{
    LOG_INF("TKE::UI::UserSession[%p] try connect as %s", static_cast<void*>(this), subscriptionId.c_str());
    // An id that is not all digits within 64 bits would log in as some other user.
    const std::optional<uint64_t> uid = DecimalId::parseAll(subscriptionId);
    if (!uid) {
        LOG_FLT("TKE::UI::UserSession[%p] bad subscription id, not connected", static_cast<void*>(this));
        return;
    }
    m_uid = *uid;
    if (m_client) m_client->init(m_uid);

    if (m_client && !talkURL.empty()) {
        IdentitySection identity;
        Application* app = Application::instance();
        if (app && app->config()) app->config()->reloadSection(identity);

        ZAZ::ClientConnectInfo settings;
        settings.url = talkURL;
        settings.login = subscriptionId;
        settings.token = wsToken;
        settings.connectFlag = 1;
        settings.options = kLoginCode;
        const bool ownsTokens = identity.subscription_id == subscriptionId;
        if (ownsTokens) {
            const REST::Environment& env = REST::Environment::get();
            settings.accessToken = identity.access_token;
            settings.refreshToken = identity.refresh_token;
            settings.expiresAt = static_cast<uint32_t>(identity.expires_at);
            settings.apiBase = env.baseURL();
            settings.clientId = env.apiClientId();
            settings.clientSecret = env.apiClientSecret();
            settings.deviceId = identity.device_id;
            settings.deviceName = app ? app->deviceName() : std::string();
            // The client's token manager becomes the one owner of the tokens.
            dropRefresher();
            m_refresher = std::make_unique<REST::ClientTokenRefresher>(*m_client);
            REST::Environment::get().refresher = m_refresher.get();
        }
        m_client->connect(settings, true);
        if (ownsTokens) REST::Request::postRestartWaiting();
    }

    if (m_subscriptions) m_subscriptions->load(m_uid);
    if (m_deviceSessions) m_deviceSessions->load();
}

void UserSession::replaceTokens(const std::string& accessToken, const std::string& refreshToken, uint32_t expiresIn)
{
    if (!m_client || !m_refresher) {
        LOG_WRN("TKE::UI::UserSession[%p] replaced tokens ignored, the session does not own the tokens",
                static_cast<void*>(this));
        return;
    }
    if (accessToken.empty() || refreshToken.empty()) {
        LOG_WRN("TKE::UI::UserSession[%p] replaced tokens ignored, incomplete", static_cast<void*>(this));
        return;
    }
    LOG_INF("TKE::UI::UserSession[%p] tokens replaced", static_cast<void*>(this));
    m_client->replaceAccessTokens(accessToken, refreshToken, expiresIn);
}

void UserSession::setOnlineStatus(int32_t code)
{
    LOG_EVT("Change manual online code from %i to %i", m_manualOnlineCode, code);
    if (code == m_manualOnlineCode) return;
    m_manualOnlineCode = code;
    updateOnlineStatus();
}

void UserSession::setActiveCallStatus(bool active)
{
    LOG_EVT("Change active call status from %i to %i", m_activeCall ? 1 : 0, active ? 1 : 0);
    m_activeCall = active;
    updateOnlineStatus();
}

void UserSession::updateOnlineStatus()
{
    if (!m_client) return;
    if (m_manualOnlineCode < 0) {
        LOG_EVT("Send disconnect from server for status -1");
        m_client->disconnect();
        return;
    }
    if (m_client->isReady()) {
        const int32_t code = m_activeCall ? kDoNotDisturb : m_manualOnlineCode;
        LOG_EVT("Send %i (%i) online status to server", code, m_manualOnlineCode);
        m_client->setOnlineStatus(static_cast<uint32_t>(code), std::string());
        return;
    }
    if (!m_client->autoReconnect()) {
        if (m_client->settings().url.empty()) {
            LOG_WRN("UC Client never connected, status %i kept", m_manualOnlineCode);
            return;
        }
        LOG_EVT("Start connection from server for status %i", m_manualOnlineCode);
        const ZAZ::ClientConnectInfo kept(m_client->settings());
        m_client->connect(kept, true);
        return;
    }
    LOG_WRN("UC Client not ready for status %i", m_manualOnlineCode);
}

void UserSession::fixUpReady()
{
    const bool ready = m_client && m_client->isReady();
    LOG_DBG("UserSession::fixUpReady %p, %i", static_cast<void*>(m_client), ready ? 1 : 0);
    if (ready) activate();
}

void UserSession::onClientStateChanged()
{
    fixUpReady();
    updateOnlineStatus();
}

void UserSession::onBlocked(const std::string&)
{
    stop();
}

void UserSession::postCurrentSession(bool current)
{
    EngineThread* engine = EngineThread::instance();
    if (!engine) return;
    engine->post([self = Ptr(this), current] {
        Application* app = Application::instance();
        if (!app) return;
        if (current) {
            if (Application::isRunning()) app->setUserSession(UserSessionBase::Ptr(self.get()));
        } else {
            app->unsetUserSession(self.get());
        }
    });
}

void UserSession::activate()
{
    postCurrentSession(true);
}

void UserSession::stop()
{
    if (m_subscriptions) m_subscriptions->clear();
    if (m_client) m_client->disconnect();
}

void UserSession::close()
{
    LOG_INF("TKE::UI::UserSession[%p] close", static_cast<void*>(this));
    stop();
    if (m_client) m_client->disconnect();
    postCurrentSession(false);
}

void UserSession::dropRefresher()
{
    if (!m_refresher) return;
    REST::Environment& env = REST::Environment::get();
    if (env.refresher == m_refresher.get()) env.refresher = nullptr;
    m_refresher.reset();
}

void UserSession::destroy()
{
    LOG_INF("TKE::UI::UserSession[%p] destroy", static_cast<void*>(this));
    dropRefresher();
    if (m_client) {
        m_client->shutdown();
        delete m_client;
        m_client = nullptr;
    }
    // A request still holding the list applies its result without this session.
    if (m_subscriptions) m_subscriptions->onProfileSaved = nullptr;
    m_subscriptions = nullptr;
    m_deviceSessions = nullptr;
}

void UserSession::openChat(const ZAZ::UserChatID& chat, bool onDemand)
{
    ZAZ::UI::APersona* persona = m_client ? m_client->findPersona(chat.user) : nullptr;
    if (!persona || !persona->chatsList()) {
        LOG_PNC("Persona %llu not found for chat " ZAZ_CHAT_FMT, static_cast<unsigned long long>(chat.user),
                ZAZ_CHAT_ARGS(chat));
        return;
    }
    selectChat(persona->chatsList()->needChat(chat, onDemand));
}

void UserSession::openChatByUCID(const ZAZ::UserChatID& ucid)
{
    ZAZ::UI::AChat* found = m_client ? m_client->findChat(ucid) : nullptr;
    if (!found) {
        LOG_PNC("Can't open chat by UCID [%s]", ucid.toString().c_str());
        return;
    }
    selectChat(found);
}

void UserSession::openPrivateChat(uint64_t peerId)
{
    ZAZ::UI::APersona* persona = m_client ? m_client->mainPersona() : nullptr;
    if (!persona || !persona->chatsList()) {
        LOG_PNC("TKE::UserSession fail open private chat with %llu, zaz client in null",
                static_cast<unsigned long long>(peerId));
        return;
    }
    selectChat(persona->chatsList()->privateChat(peerId));
}

std::string UserSession::ownDisplayName() const
{
    const ZAZ::UI::AUserInfo* info = ownInfo(m_client);
    return info ? info->displayName : std::string();
}

std::string UserSession::ownEmail() const
{
    const ZAZ::UI::AUserInfo* info = ownInfo(m_client);
    return info ? info->email : std::string();
}

UserSessionBase::OwnProfile UserSession::ownProfile() const
{
    OwnProfile own;
    own.uid = m_client ? m_client->ownUid() : m_uid;
    if (const ZAZ::UI::AUserInfo* info = ownInfo(m_client)) {
        ZAZ::SocialInfo social;
        social.fromJSON(info->profile);
        own.number = social.virtualPhone;
        own.avatar = social.avatar;
    }
    return own;
}

} // namespace TKE::UI
