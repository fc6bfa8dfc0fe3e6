#include "ZAZ/UI/Contacts/ZAZGroupInfoRequest.h"

#include "Log/Log.h"
#include "UCP/PKT/Error.h"
#include "UCP/PKT/KVCursor.h"
#include "UCP/PKT/ObjectInfo.h"
#include "ZAZ/UI/Contacts/AUsersList.h"
#include "ZAZ/UI/Session/BasePersona.h"
#include "ZAZ/KVGroupReader.h"
#include "ZAZ/LogValues.h"
#include "ZAZ/UI/Session/NetClient.h"

#include <exception>

namespace ZAZ::UI {

using LogValues::ull;

ZAZGroupInfoRequest::ZAZGroupInfoRequest(BasePersona* persona, uint64_t groupId)
    : ZAZPersonaRequest("ZAZGroupInfo", persona, makePacket(groupId)),
      m_groupId(groupId),
      m_channel(persona ? persona->clientId() : 0)
{}

UCP::PKT::BasePacket* ZAZGroupInfoRequest::makePacket(uint64_t groupId)
{
    auto* p = new UCP::PKT::ObjectInfo(5, 1, 0);
    p->setObjectId(groupId);
    return p;
}

void ZAZGroupInfoRequest::readReply(const UCP::PKT::KVPacket& packet, ContactInfo& record, uint64_t& owner,
                                    bool& hasOwner)
{
    for (UCP::PKT::KVCursor c(packet); c.hasEntry(); c.nextSibling()) {
        switch (c.id()) {
        case KeyRecord: {
            KVGroupReader::needGroup(c);
            UCP::PKT::KVCursor inner = c;
            record.read(inner, false);
            break;
        }
        case KeyOwner:
            owner = c.getU64();
            hasOwner = true;
            break;
        default: LOG_PNC("ZAZ::UI skip entry 0x%08X in group info", c.key()); break;
        }
    }
}

void ZAZGroupInfoRequest::onOkPacket(UCP::PKT::KVPacket* packet)
{
    LOG_DBG("ZAZ::UI::ZAZGroupInfoRequest[%p] receive info for group %llu", static_cast<void*>(this), ull(m_groupId));
    NetClient* client = netClient();
    if (!client || !client->hasClient(m_channel)) return;
    auto record = ContactInfo::Ptr::adopt(new ContactInfo());
    uint64_t owner = 0;
    bool hasOwner = false;
    try {
        readReply(*packet, *record, owner, hasOwner);
    } catch (const std::exception& e) {
        LOG_PNC("ZAZ::UI bad group info %llu: %s", ull(m_groupId), e.what());
        postFailure(packet->channel());
        return;
    }
    record->groupId = m_groupId;
    const uint64_t persona = client->channelUid(packet->channel());
    const uint64_t groupId = m_groupId;
    const uint32_t channel = m_channel;
    NetClient::Ptr held(client);
    client->postToUI(channel, [held, record, owner, hasOwner, persona, groupId, channel] {
        if (!held->hasClient(channel)) return;
        if (AUsersList* list = held->findUsersList(channel, persona))
            list->applyGroupInfo(groupId, hasOwner ? &owner : nullptr, *record);
    });
}

void ZAZGroupInfoRequest::onErrorPacket(UCP::PKT::KVPacket* packet)
{
    NetClient* client = netClient();
    if (!client || !client->hasClient(m_channel)) return;
    uint32_t code = 0;
    std::string text;
    try {
        if (const auto* error = dynamic_cast<const UCP::PKT::Error*>(packet)) {
            const UCP::PKT::Error::Info info = error->read();
            code = info.code;
            text = info.text;
        }
    } catch (const std::exception& e) {
        text = e.what();
    }
    LOG_FLT("ZAZ::UI get group info %llu failed: 0x%08X, %.*s", ull(m_groupId), code, static_cast<int>(text.size()),
            text.data());
    postFailure(packet->channel());
}

void ZAZGroupInfoRequest::postFailure(uint32_t protocolChannel)
{
    NetClient* client = netClient();
    const uint64_t persona = client->channelUid(protocolChannel);
    const uint64_t groupId = m_groupId;
    const uint32_t channel = m_channel;
    NetClient::Ptr held(client);
    client->postToUI(channel, [held, persona, groupId, channel] {
        if (!held->hasClient(channel)) return;
        if (AUsersList* list = held->findUsersList(channel, persona)) list->onGroupInfoFailed(groupId);
    });
}

} // namespace ZAZ::UI
