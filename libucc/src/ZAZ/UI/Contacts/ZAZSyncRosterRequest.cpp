#include "ZAZ/UI/Contacts/ZAZSyncRosterRequest.h"

#include "Log/Log.h"
#include "UCP/PKT/ObjectInfo.h"
#include "UCP/PKT/RosterItems.h"
#include "ZAZ/ClientImpl.h"
#include "ZAZ/UI/Session/NetClient.h"
#include "ZAZ/UI/Session/Resolver.h"

#include <exception>

namespace ZAZ::UI {

ZAZSyncRosterRequest::ZAZSyncRosterRequest(Resolver* resolver)
    : ZAZRequest("SyncRosterRequest", resolver->netClient(), new UCP::PKT::ObjectInfo(6, 1, 0)), m_resolver(resolver)
{
    if (resolver->channel() <= 0xFF) m_packet->orChannel(resolver->channel());
}

ZAZSyncRosterRequest::~ZAZSyncRosterRequest() = default;

void ZAZSyncRosterRequest::onOkPacket(UCP::PKT::KVPacket* packet)
{
    if (!packet->hasFlag(UCP::PKT::BasePacket::Final)) {
        LOG_PNC("ZAZ::UI skip not final Ok in roster response");
        return;
    }
    m_resolver->onRosterReceived();
}

void ZAZSyncRosterRequest::onError(ZAZ::ProgressStatus*)
{
    LOG_PNC("ZAZ::UI sync roster fail");
}

void ZAZSyncRosterRequest::onOtherPacket(UCP::PKT::BasePacket* packet)
{
    if (packet->type() != UCP::PKT::RosterItems::kType) {
        LOG_PNC("ZAZ::UI unsuported packet %u in sync roster response", packet->type());
        return;
    }
    if (!m_client) return;
    try {
        m_client->loadRosterItems(static_cast<UCP::PKT::RosterItems*>(packet), true);
    } catch (const std::exception& e) {
        LOG_PNC("ZAZ::UI bad roster packet: %s", e.what());
    }
}

} // namespace ZAZ::UI
