#include "ZAZ/UI/Calls/ZAZCallRecentRequest.h"

#include "Log/Log.h"
#include "UCP/PKT/CallMessage.h"
#include "ZAZ/UI/Session/NetClient.h"
#include "ZAZ/UI/Calls/RecentCallsTask.h"
#include "ZAZ/UI/Session/Resolver.h"

#include <exception>

namespace ZAZ::UI {

ZAZCallRecentRequest::ZAZCallRecentRequest(NetClient* netClient, UCP::PKT::CallMessage* packet, ACallHistory::Load kind)
    : ZAZRequest(kind == ACallHistory::Load::Page || kind == ACallHistory::Load::Sync ? "CallRecent" : "CallHistory",
                 netClient, packet)
{}

ZAZCallRecentRequest::~ZAZCallRecentRequest() = default;

UCP::PKT::CallMessage* ZAZCallRecentRequest::makeMessage(uint32_t channel, uint16_t command, const CallGroupKey& key,
                                                         uint64_t ts, uint16_t count)
{
    auto* p = new UCP::PKT::CallMessage(command, 0);
    p->orChannel(channel);
    p->setU8At(20, key.peerKind2 ? 2 : 1);
    p->setU16At(22, count);
    p->setU64At(24, key.peerId);
    p->setU64At(32, ts);
    return p;
}

UCP::PKT::CallMessage* ZAZCallRecentRequest::makePacket(uint32_t channel, ACallHistory::Load kind,
                                                        const CallGroupKey& key, uint64_t ts, uint32_t count)
{
    const bool group = kind == ACallHistory::Load::Group || kind == ACallHistory::Load::GroupSync;
    auto* p =
        makeMessage(channel, group ? GroupPage : Page, group ? key : CallGroupKey{}, ts, static_cast<uint16_t>(count));
    if (count == 0) p->setU16At(18, FlagSync);
    return p;
}

void ZAZCallRecentRequest::onOtherPacket(UCP::PKT::BasePacket* packet)
{
    if (packet->type() != UCP::PKT::CallMessage::kType) {
        LOG_PNC("ZAZ::UI unexpected packet %u in recent response", packet->type());
        return;
    }
    auto* message = static_cast<UCP::PKT::CallMessage*>(packet);
    if (message->command() != PageReply && message->command() != GroupPageReply) {
        LOG_PNC("ZAZ::UI unexpected call message %u in recent response", message->command());
        return;
    }
    Resolver* resolver = m_netClient->findResolver(packet->channel());
    auto* task = new RecentCallsTask();
    try {
        task->readResponse(message);
    } catch (const std::exception& e) {
        LOG_FLT("ZAZ::UI bad recent calls response: %s", e.what());
        task->release();
        onError(nullptr);
        return;
    }
    if (!resolver) {
        LOG_PNC("ZAZ::UI no resolver for channel %u of recent response", packet->channel());
        task->release();
        return;
    }
    resolver->addTask(task);
}

void ZAZCallRecentRequest::onError(ZAZ::ProgressStatus*)
{
    // The load stays pending: setOnline sends it again.
    LOG_PNC("ZAZ::UI unexpected recent calls error");
}

} // namespace ZAZ::UI
