#include "ZAZ/UI/Session/BasePersona.h"

#include "Log/Log.h"
#include "ZAZ/Client.h"
#include "ZAZ/UI/Calls/ACallHistory.h"
#include "ZAZ/UI/Contacts/AContactsList.h"
#include "ZAZ/UI/Meetings/AMeetingsManager.h"
#include "ZAZ/UI/Contacts/AUser.h"
#include "ZAZ/UI/Contacts/AUserInfo.h"
#include "ZAZ/UI/Contacts/AUsersList.h"
#include "ZAZ/UI/Session/NetClient.h"

#include <cstdio>

namespace ZAZ::UI {

BasePersona::BasePersona(NetClient* netClient, uint64_t uid, uint32_t clientId)
    : m_netClient(netClient), m_uid(uid), m_clientId(clientId)
{
    if (uid == 0 || uid == netClient->ownUid()) m_flags |= Main;
    LOG_MA1("ZAZ::UI::Persona[%p]::Persona(%llu)", static_cast<void*>(this), static_cast<unsigned long long>(uid));
}

BasePersona::~BasePersona()
{
    LOG_MA1("ZAZ::UI::APersona[%p]::~APersona(%llu)", static_cast<void*>(this), static_cast<unsigned long long>(m_uid));
    delete m_meetings;
    m_callHistory = nullptr;
    if (m_contactsList) m_contactsList->setPersona(nullptr);
    m_contactsList = nullptr;
    if (m_usersList) m_usersList->setPersona(nullptr);
    m_usersList = nullptr;
}

AUsersList* BasePersona::createUsersList()
{
    return new AUsersList(m_netClient.get(), m_clientId);
}

AContactsList* BasePersona::createContactsList()
{
    return nullptr;
}

ACallHistory* BasePersona::createCallHistory()
{
    return nullptr;
}

AMeetingsManager* BasePersona::createMeetingsManager()
{
    return nullptr;
}

void BasePersona::onMissedEventsProcessed()
{
    LOG_EVT("ZAZ::UI missed events for persona %llu processed", static_cast<unsigned long long>(m_uid));
    m_flags |= MissedEventsProcessed;
    if (m_meetings) m_meetings->sync();
}

void BasePersona::start()
{
    m_usersList = RefObj::Ptr<AUsersList>::adopt(createUsersList());
    if (m_usersList) m_usersList->setPersona(this);
    m_contactsList = RefObj::Ptr<AContactsList>::adopt(createContactsList());
    if (m_contactsList) m_contactsList->setPersona(this);
    m_callHistory = RefObj::Ptr<ACallHistory>::adopt(createCallHistory());
    if (m_callHistory) m_callHistory->setOwnerUid(m_uid);
    m_meetings = createMeetingsManager();
    if (m_usersList) m_usersList->createMe();
}

AUser* BasePersona::user() const
{
    return m_usersList ? m_usersList->me() : nullptr;
}

void BasePersona::setUid(uint64_t uid)
{
    m_uid = uid;
    if (m_callHistory) m_callHistory->setOwnerUid(uid);
}

void BasePersona::assignChannel(int32_t channel)
{
    LOG_INF("ZAZ::UI persona %llu assign channel id %u", static_cast<unsigned long long>(m_uid),
            static_cast<uint32_t>(channel));
    m_flags &= ~Removed;
    m_channel = channel;
}

void BasePersona::resetChannel()
{
    if (isMain()) m_channel = 0;
    if (m_callHistory) m_callHistory->initSyncTime();
}

void BasePersona::onClientDisconnected()
{
    m_flags &= ~(Ready | MissedEventsProcessed);
    m_channel = -1;
    if (m_usersList) m_usersList->onClientDisconnected();
    if (m_contactsList) m_contactsList->onClientDisconnected();
    if (m_callHistory) m_callHistory->setOffline();
    if (m_meetings) m_meetings->onDisconnected();
}

void BasePersona::setReady()
{
    m_flags |= Ready;
    LOG_INF("ZAZ::UI::Persona[%p] %llu is ready", static_cast<void*>(this), static_cast<unsigned long long>(m_uid));
    if (m_usersList) m_usersList->onClientReady();
    if (m_contactsList) m_contactsList->onClientReady();
    if (m_callHistory) m_callHistory->setOnline(static_cast<uint32_t>(m_channel));
    if (m_meetings) m_meetings->drainActiveInfo();
}

bool BasePersona::checkSyncTime()
{
    ZAZ::Client* session = m_netClient->session();
    const uint64_t login = session ? session->getLoginTime() : 0;
    if (m_syncTime == 0) {
        m_syncTime = login;
        LOG_EVT("ZAZ::UI::Persona[%p] %llu set sync time to login time %u.%u", static_cast<void*>(this),
                static_cast<unsigned long long>(m_uid), static_cast<uint32_t>(login >> 32),
                static_cast<uint32_t>(login));
        return true;
    }
    LOG_DBG("ZAZ::UI::Persona[%p] %llu have sync time %u.%u %016llX login time %016llX", static_cast<void*>(this),
            static_cast<unsigned long long>(m_uid), static_cast<uint32_t>(m_syncTime >> 32),
            static_cast<uint32_t>(m_syncTime), static_cast<unsigned long long>(m_syncTime),
            static_cast<unsigned long long>(login));
    return m_syncTime == login;
}

void BasePersona::setFlushTime(uint64_t stamp)
{
    if (!isReady()) {
        LOG_WRN("ZAZ::UI::Persona[%p] %llu ignore flush time for not ready persona", static_cast<void*>(this),
                static_cast<unsigned long long>(m_uid));
        return;
    }
    if (stamp > m_syncTime) {
        m_syncTime = stamp;
        LOG_DBG("ZAZ::UI::Persona[%p] %llu set sync time to %u.%u", static_cast<void*>(this),
                static_cast<unsigned long long>(m_uid), static_cast<uint32_t>(stamp >> 32),
                static_cast<uint32_t>(stamp));
    }
    if (m_callHistory) m_callHistory->setSyncTime(stamp);
}

void BasePersona::dump(std::string& out, uint32_t chats) const
{
    char line[256];
    snprintf(line, sizeof line, "Persona %llu chats: %u, roster size: %u, tmp users: %u, contacts: %u\r\n",
             static_cast<unsigned long long>(m_uid), chats,
             static_cast<uint32_t>(m_usersList ? m_usersList->rosterSize() : 0),
             static_cast<uint32_t>(m_usersList ? m_usersList->tmpSize() : 0),
             static_cast<uint32_t>(m_contactsList ? m_contactsList->contacts().size() : 0));
    out += line;
    if (AUser* me = user()) {
        snprintf(line, sizeof line, "Owner %p : %llu name [%s]\r\n", static_cast<void*>(me),
                 static_cast<unsigned long long>(me->userId()), me->info().displayName.c_str());
        out += line;
    }
    if (m_usersList) m_usersList->dump(out);
}

} // namespace ZAZ::UI
