/*
 * Supplies the concrete lists and managers behind the persona's factory methods and asks the
 * session for a subscription once the persona is ready. Each factory returns a bare pointer and
 * keeps no copy of it here. The users and contacts lists are tied to clientId(), while the call
 * history and chats list are tied to m_uid.
 */
#include "ZAZ/UxPersona.h"

#include "Log/Log.h"
#include "ZAZ/Client.h"
#include "ZAZ/UI/Session/NetClient.h"
#include "ZAZ/UxChatsList.h"
#include "ZAZ/UxContactsList.h"
#include "ZAZ/UxMeetingsManager.h"
#include "ZAZ/UxPhoneHistory.h"
#include "ZAZ/UxUsersList.h"

namespace ZAZ {

UxPersona::UxPersona(ZAZ::UI::NetClient* client, uint64_t uid) : APersona(client, uid) {}

UxPersona::~UxPersona() = default;

ZAZ::UI::AUsersList* UxPersona::createUsersList()
{
    return new UxUsersList(m_netClient.get(), clientId());
}

ZAZ::UI::AContactsList* UxPersona::createContactsList()
{
    return new UxContactsList(m_netClient.get(), clientId(), ZAZ::UI::AContactsList::SyncMirrored);
}

ZAZ::UI::ACallHistory* UxPersona::createCallHistory()
{
    auto* history = new UxPhoneHistory(m_netClient.get(), m_uid);
    // The load starts before the caller has the pointer, so no UI link can be set on the history
    // yet.
    history->load(kRecentCalls);
    return history;
}

ZAZ::UI::AMeetingsManager* UxPersona::createMeetingsManager()
{
    return new UxMeetingsManager(this);
}

ZAZ::UI::AChatsList* UxPersona::createChatsList()
{
    return new UxChatsList(m_netClient.get(), m_uid);
}

void UxPersona::onReady()
{
    ZAZ::Client* session = m_netClient->session();
    // Without a session nothing is requested, and this method does not try again later.
    if (!session) {
        LOG_PNC("UxPersona::onReady() user session is NULL");
        return;
    }
    session->requestSubscription(m_uid, 0);
}

} // namespace ZAZ
