#include "ZAZ/UI/Calls/RecentCallsTask.h"

#include "Log/Log.h"
#include "UCP/PKT/CallMessage.h"
#include "UCP/PKT/KVCursor.h"
#include "ZAZ/UI/Calls/ACallHistory.h"
#include "ZAZ/UI/Session/AClient2.h"
#include "ZAZ/UI/Contacts/ANetUserInfo.h"
#include "ZAZ/UI/Session/BasePersona.h"
#include "ZAZ/UI/Session/NetClient.h"
#include "ZAZ/UI/Session/Resolver.h"

#include <algorithm>

namespace ZAZ::UI {

namespace {

constexpr uint32_t kKeyCall = 118;

bool isUserPeer(uint64_t id)
{
    return id != 0 && !CallPeerInfo::isPhoneId(id);
}

} // namespace

void RecentCallsTask::readPacket(UCP::PKT::KVPacket* packet)
{
    UCP::PKT::KVCursor cursor(*packet);
    CallPeerInfo record;
    record.read(cursor, true);
    m_records.push_back(std::move(record));
}

void RecentCallsTask::readResponse(UCP::PKT::CallMessage* packet)
{
    m_count = packet->u16At(22);
    m_lastTs = packet->u64At(32);
    if (packet->command() == 4) {
        m_flags |= GroupPage;
        m_key = {packet->u64At(24), packet->u8At(20) == 2};
    }
    m_flags |= (packet->u16At(18) & 0x1) ? SyncReply : PageEnd;
    UCP::PKT::KVCursor c(*packet);
    // The count is the service's: reserve no more than the entries can hold.
    m_records.reserve(std::min<size_t>(m_count, c.bytesLeft() / 16));
    for (; c.hasEntry(); c.nextSibling()) {
        if (c.id() != kKeyCall || !c.isGroupOpen()) {
            LOG_PNC("ZAZ::UI skip entry 0x%08X in recents response", c.key());
            continue;
        }
        UCP::PKT::KVCursor inner = c;
        CallPeerInfo record;
        record.read(inner, false);
        m_records.push_back(std::move(record));
    }
}

void RecentCallsTask::requestObjects(Resolver& resolver)
{
    for (const CallPeerInfo& r : m_records)
        if (isUserPeer(r.peerId)) resolver.needUserInfo(r.peerId);
}

bool RecentCallsTask::isReady(Resolver& resolver)
{
    for (const CallPeerInfo& r : m_records) {
        if (!isUserPeer(r.peerId)) continue;
        ANetUserInfo* info = resolver.findUserInfo(r.peerId);
        if (!info || !info->isResolved()) return false;
    }
    return true;
}

void RecentCallsTask::ui_exec(NetClient& netClient, uint64_t ownerId)
{
    execOn(netClient, 0, ownerId, "ui_exec");
}

void RecentCallsTask::ui2_exec(NetClient& netClient, uint64_t ownerId)
{
    if (AClient2* client2 = netClient.client2()) execOn(netClient, client2->id(), ownerId, "ui2_exec");
}

void RecentCallsTask::execOn(NetClient& netClient, uint32_t client, uint64_t ownerId, const char* slot)
{
    BasePersona* persona = netClient.findPersona(client, ownerId);
    if (!persona) {
        LOG_PNC("ZAZ::UI persona %llu not found for call hisotry", static_cast<unsigned long long>(ownerId));
        return;
    }
    ACallHistory* history = persona->callHistory();
    if (!history) {
        LOG_DBG("ZAZ::UI RecentCallsTask ignore %s, call history is NULL", slot);
        return;
    }
    apply(*history);
}

void RecentCallsTask::apply(ACallHistory& history)
{
    if (m_flags & GroupPage) {
        ACallHistoryGroup* group = history.findGroup(m_key);
        if (!group) {
            LOG_PNC("ZAZ::UI recent call group %llu : %i not found", static_cast<unsigned long long>(m_key.peerId),
                    m_key.peerKind2 ? 1 : 0);
            return;
        }
        for (const CallPeerInfo& r : m_records) history.applyGroupRecord(group, r);
        if (m_flags & PageEnd)
            history.onGroupLoadDone(group, m_count, m_lastTs);
        else if (m_flags & SyncReply)
            history.onSyncReply();
        return;
    }
    for (const CallPeerInfo& r : m_records) history.applyRecord(r, (m_flags & SyncReply) != 0);
    if (m_flags & PageEnd)
        history.onLoadDone(m_count, m_lastTs);
    else if (m_flags & SyncReply)
        history.onSyncReply();
}

} // namespace ZAZ::UI
