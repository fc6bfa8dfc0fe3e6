#include "ZAZ/UI/Session/SyncEventsRequest.h"

#include "Log/Log.h"
#include "UCP/Key.h"
#include "UCP/PKT/EventPacket.h"
#include "UCP/PKT/KVCursor.h"
#include "ZAZ/UI/Session/EventTask.h"
#include "ZAZ/UI/Session/EventsManager.h"
#include "ZAZ/UI/Session/NetClient.h"
#include "ZAZ/UI/Session/ResolvTask.h"
#include "ZAZ/UI/Session/Resolver.h"

#include <exception>

namespace ZAZ::UI {

SyncEventsRequest::SyncEventsRequest(Resolver* resolver, uint64_t syncTime)
    : ZAZRequest("SyncEventsRequest", resolver->netClient(), new UCP::PKT::EventPacket(syncTime, 1, 0)),
      m_resolver(resolver)
{
    // Fixed part: command 1, a reserved 0, the sync time, two zeros.
    if (resolver->channel() <= 0xFF) m_packet->orChannel(resolver->channel());
}

SyncEventsRequest::~SyncEventsRequest() = default;

void SyncEventsRequest::onOtherPacket(UCP::PKT::BasePacket* packet)
{
    if (packet->type() != UCP::PKT::EventPacket::kType) {
        LOG_PNC("ZAZ::UI SyncEventsRequest packet %u not supported", packet->type());
        return;
    }
    if (ResolvTask* task = EventTask::make(*static_cast<UCP::PKT::KVPacket*>(packet))) m_resolver->addTask(task);
}

uint64_t SyncEventsRequest::answerStamp(const UCP::PKT::KVPacket& ok)
{
    const uint32_t want = UCP::PKT::KVPacket::makeKey(UCP::Key::TimeStamp, UCP::PKT::KVPacket::U64);
    for (UCP::PKT::KVCursor c(ok); c.hasEntry(); c.nextSibling())
        if (c.key() == want) return c.getU64();
    return 0;
}

void SyncEventsRequest::onOkPacket(UCP::PKT::KVPacket* packet)
{
    uint64_t stamp = 0;
    try {
        stamp = answerStamp(*packet);
    } catch (const std::exception& e) {
        LOG_PNC("ZAZ::UI SyncEventsRequest bad Ok: %s", e.what());
    }
    m_resolver->events().onFlushTime(*m_resolver, stamp, true);
    EventsManager::postEventsReady(*m_resolver);
}

} // namespace ZAZ::UI
