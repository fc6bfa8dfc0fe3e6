// The session steps of the scenario: the session started from the stored identity up to the
// client's ready state 5, the main persona, its recent chats with the assistant chat, and the
// wallet change the service announces, each through its model.
#include "TKD/Driver/Scenario.h"

#include "TKD/TkdAppConfig.h"
#include "TKD/TkdUserSession.h"
#include "TKD/TkdWallet.h"
#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazChat.h"
#include "TKD/Zaz/ZazChatsList.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKD/Zaz/ZazState.h"

#include <QJsonArray>

#include <algorithm>

namespace TKD::Driver {

namespace {

// The connected and ready state of the client.
constexpr int32_t kStateReady = 5;
// The page of recent chats the client model loads for a persona.
constexpr int32_t kRecentChats = 50;

} // namespace

void Scenario::startDefaultSession()
{
    TkdIdentity& identity = TkdAppConfig::of(m_ctx).identity;
    const QString subscription = identity.subscriptionId();
    if (subscription.isEmpty() || identity.wsToken().isEmpty()) return fail("no stored identity");
    m_subscriptionId = subscription.toULongLong();
    // As the main window does: the session from the stored identity, its client model with it.
    TkdUserSession::startDefaultSession(m_ctx);
    TkdUserSession* session = TkdUserSession::current(m_ctx);
    Zaz::ZazClient* client = Zaz::ZazClient::single(m_ctx);
    if (!session || !session->impl()) return fail("no session");
    if (!client || !client->handle()) return fail("no client");
    m_session = session->impl();
    m_client = client->handle();
    client->addListener(&m_watch);
    m_listening = true;
    m_walletListener = TkdWallet::instance(m_ctx).createListener([this] {
        ++m_walletChanges;
        if (std::string(currentName()) == "wallet" && m_control->pending() == 0)
            pass({{"walletChanges", m_walletChanges}, {"walletLoaded", TkdWallet::instance(m_ctx).isLoaded()}});
    });
}

void Scenario::Watch::onConnectionStateChanged()
{
    Zaz::ZazClient* client = Zaz::ZazClient::single(m_run.m_ctx);
    if (!client) return;
    m_run.m_states.push_back(client->state());
    m_run.sessionProgress();
    m_run.recheck();
}

void Scenario::Watch::onClientReady()
{
    m_run.m_ready = true;
    m_run.sessionProgress();
}

void Scenario::Watch::onChatsListChanged()
{
    m_run.chatsProgress();
}

void Scenario::sessionProgress()
{
    if (std::string(currentName()) != "startDefaultSession" || !m_ready || m_states.empty() ||
        m_states.back() != kStateReady)
        return;
    QJsonArray states;
    for (int32_t s : m_states) states.append(s);
    Zaz::ZazClient* client = Zaz::ZazClient::single(m_ctx);
    TkdUserSession* session = TkdUserSession::current(m_ctx);
    pass({{"states", states},
          {"subscriptionId", QString::number(m_subscriptionId)},
          {"modelState", client ? client->state() : -1},
          {"sessionSubscriptionId", QString::number(session ? session->subscriptionId() : 0)}});
}

void Scenario::mainPersona()
{
    Zaz::ZazClient* client = Zaz::ZazClient::single(m_ctx);
    m_mainPersona = client ? client->mainPersona() : nullptr;
    if (!m_mainPersona || m_mainPersona->isEmpty()) return fail("no main persona");
    m_persona = m_mainPersona->handle();
    m_uid = m_mainPersona->uid();
    m_chatsList = m_mainPersona->chatsList();
    m_chats = m_chatsList ? m_chatsList->handle() : nullptr;
    const std::shared_ptr<Zaz::ZazPersona> selected = Zaz::ZazState::of(m_ctx).selectedPersona();
    pass({{"uid", QString::number(m_uid)},
          {"myUID", QString::number(client->myUID())},
          {"chatsList", m_chats != nullptr},
          {"selected", selected == m_mainPersona},
          {"contactsList", m_mainPersona->contactsList() != nullptr}});
}

void Scenario::recentChats()
{
    if (!m_chatsList || !m_chats) return fail("no chats list");
    m_chatsList->addListener(&m_watch);
    // The service opens chats of other users and the assistant chat, then the list loads a page
    // (the assistant chat stays out of it).
    m_control->call("seedChats", {{"user", QString::number(m_uid)}}, [this](const QJsonObject& answer) {
        m_expectedChats = answer.value("chats").toInt(-1);
        if (m_expectedChats < 0) return fail("no chats seeded");
        m_chatsList->loadRecent(kRecentChats);
        chatsProgress();
    });
}

void Scenario::chatsProgress()
{
    if (std::string(currentName()) != "recentChats" || m_expectedChats < 0 || !m_chatsList ||
        static_cast<int>(m_chatsList->chats().size()) < m_expectedChats)
        return;
    QJsonArray peers;
    int system = 0;
    for (const std::shared_ptr<Zaz::ZazChat>& chat : m_chatsList->chats()) {
        peers.append(QString::number(chat->peerUID()));
        if (chat->isSystem()) ++system;
    }
    const std::shared_ptr<Zaz::ZazChat> assistant = m_chatsList->assistantChat();
    pass({{"placed", static_cast<int>(m_chatsList->chats().size())},
          {"peers", peers},
          {"systemChats", system},
          {"assistantChat", assistant != nullptr && assistant->handle() != nullptr},
          {"assistantPeer", QString::number(assistant ? assistant->peerUID() : 1)},
          {"assistantSystem", assistant != nullptr && assistant->isSystem()}});
}

void Scenario::walletChange()
{
    const int before = m_walletChanges;
    m_control->call("walletChanged", {{"user", QString::number(m_uid)}}, [this, before](const QJsonObject&) {
        if (m_walletChanges > before)
            pass({{"walletChanges", m_walletChanges}, {"walletLoaded", TkdWallet::instance(m_ctx).isLoaded()}});
    });
}

} // namespace TKD::Driver
