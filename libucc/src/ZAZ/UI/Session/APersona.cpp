#include "ZAZ/UI/Session/APersona.h"

#include "Log/Log.h"
#include "ZAZ/Client.h"
#include "ZAZ/UI/Chats/AChatsList.h"
#include "ZAZ/UI/Session/AClient.h"
#include "ZAZ/UI/Session/F1RequestTracker.h"
#include "ZAZ/UI/Session/NetClient.h"

namespace ZAZ::UI {

APersona::APersona(NetClient* netClient, uint64_t uid) : BasePersona(netClient, uid, 0) {}

APersona::~APersona()
{
    if (m_chatsList) m_chatsList->setOwner(nullptr);
}

void APersona::onReady() {}

void APersona::start()
{
    BasePersona::start();
    m_chatsList = RefObj::Ptr<AChatsList>::adopt(createChatsList());
    if (m_chatsList) m_chatsList->setOwner(this);
}

void APersona::dump(std::string& out) const
{
    BasePersona::dump(out, static_cast<uint32_t>(m_chatsList ? m_chatsList->size() : 0));
}

void APersona::onClientConnected()
{
    if (isMain())
        if (AClient* client = m_netClient->client()) m_token = client->settings().token;
    resetChannel();
}

void APersona::onClientDisconnected()
{
    BasePersona::onClientDisconnected();
    if (m_chatsList) m_chatsList->onClientDisconnected();
}

void APersona::onChannelReady(int32_t channel, const std::string& token)
{
    LOG_EVT("ZAZ::UI persona %llu channel %u ready", static_cast<unsigned long long>(m_uid),
            static_cast<uint32_t>(channel));
    m_token = token;
    assignChannel(channel);
    if (checkSyncTime()) {
        becomeReady();
        return;
    }
    ZAZ::Client* session = m_netClient->session();
    AClient* client = m_netClient->client();
    if (!session || !client) return;
    LOG_EVT("ZAZ::APersona[%p] %llu sent SYNC request from %u.%u", static_cast<void*>(this),
            static_cast<unsigned long long>(m_uid), static_cast<uint32_t>(m_syncTime >> 32),
            static_cast<uint32_t>(m_syncTime));
    const uint32_t cookie = session->syncHistory(static_cast<uint8_t>(channel), m_syncTime);
    Ptr self(this);
    client->requestTrackers().add(new F1RequestTracker(cookie, [self](ZAZ::ProgressStatus& status) {
        self->m_syncTime = status.timeStamp;
        LOG_EVT("ZAZ::UI::APersona[%p] %llu update sync time to %u.%u", static_cast<void*>(self.get()),
                static_cast<unsigned long long>(self->m_uid), static_cast<uint32_t>(status.timeStamp >> 32),
                static_cast<uint32_t>(status.timeStamp));
        self->becomeReady();
    }));
}

void APersona::becomeReady()
{
    LOG_INF("ZAZ::UI persona %llu ready", static_cast<unsigned long long>(m_uid));
    setReady();
    NetClient::Ptr nc = m_netClient;
    const uint64_t uid = m_uid;
    nc->postToIO([nc, uid] { nc->io_onPersonaReady(uid); });
    if (m_chatsList) m_chatsList->requestRecent();
    onReady();
    if (AClient* client = nc->client()) client->checkAllReady(this);
}

} // namespace ZAZ::UI
