#include "ZAZ/UI/Contacts/ZAZSyncContactsRequest.h"

#include "Log/Log.h"
#include "UCP/PKT/ContactCmd.h"
#include "UCP/PKT/Error.h"
#include "ZAZ/UI/Session/AClient2.h"
#include "ZAZ/UI/Contacts/AContactsList.h"
#include "ZAZ/UI/Session/BasePersona.h"
#include "ZAZ/UI/Contacts/ContactInfoTask.h"
#include "ZAZ/UI/Session/NetClient.h"
#include "ZAZ/UI/Session/Resolver.h"

#include <exception>
#include <string>

namespace ZAZ::UI {

ZAZSyncContactsRequest::ZAZSyncContactsRequest(const BasePersona& persona, uint64_t version, bool mirror)
    : ZAZRequest("SyncContacts", persona.netClient(),
                 makePacket(version, persona.hasChannel() ? static_cast<uint32_t>(persona.channel()) : 0)),
      m_owner(persona.uid()),
      m_channel(persona.clientId()),
      m_mirror(mirror)
{}

UCP::PKT::KVPacket* ZAZSyncContactsRequest::makePacket(uint64_t version, uint32_t protocolChannel)
{
    auto* packet = new UCP::PKT::ContactCmd(kCommand, version, 0);
    if (protocolChannel <= 0xFF) packet->orChannel(protocolChannel);
    return packet;
}

void ZAZSyncContactsRequest::onOkPacket(UCP::PKT::KVPacket* packet)
{
    NetClient* client = netClient();
    if (!client) return;
    auto task = RefObj::Ptr<ContactInfoTask>::adopt(
        new ContactInfoTask(packet->hasFlag(UCP::PKT::BasePacket::Final), m_channel, m_mirror));
    try {
        task->readPacket(*packet);
    } catch (const std::exception& e) {
        // A malformed reply ends like a refused one: the list retries later.
        LOG_FLT("ZAZ::UI bad sync contacts reply: %s", e.what());
        postRetry();
        return;
    }
    Resolver* resolver = client->findResolver(packet->channel());
    if (!resolver) {
        LOG_PNC("ZAZ::UI no resolver for channel %u of a contacts reply", packet->channel());
        return;
    }
    resolver->addTask(task.detach());
}

void ZAZSyncContactsRequest::onErrorPacket(UCP::PKT::KVPacket* packet)
{
    uint32_t code = 0;
    std::string text;
    try {
        if (const auto* error = dynamic_cast<const UCP::PKT::Error*>(packet)) {
            UCP::PKT::Error::Info info = error->read();
            code = info.code;
            text = std::move(info.text);
        }
    } catch (const std::exception& e) {
        text = e.what();
    }
    LOG_FLT("ZAZ::UI failed sync contacts, server error code %u: %.*s", code, static_cast<int>(text.size()),
            text.data());
    postRetry();
}

void ZAZSyncContactsRequest::postRetry()
{
    NetClient* client = netClient();
    if (!client || !client->hasClient(m_channel)) return;
    NetClient::Ptr held(client);
    const uint32_t channel = m_channel;
    const uint64_t owner = m_owner;
    client->postToUI(channel, [held, channel, owner] {
        if (!held->hasClient(channel)) return;
        if (AContactsList* list = held->findContactsList(channel, owner)) list->setupResyncTimer();
    });
}

} // namespace ZAZ::UI
