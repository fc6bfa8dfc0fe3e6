#include "ZAZ/UI/Calls/ACallHistory.h"

#include "Log/Log.h"
#include "UCP/PKT/CallMessage.h"
#include "ZAZ/Client.h"
#include "ZAZ/UI/Session/BasePersona.h"
#include "ZAZ/UI/Contacts/CntUserPriorityManager.h"
#include "ZAZ/LogValues.h"
#include "ZAZ/UI/Session/NetClient.h"
#include "ZAZ/UI/Calls/ZAZCallRecentClearAlerts.h"
#include "ZAZ/UI/Calls/ZAZCallRecentRequest.h"

#include <algorithm>
#include <iterator>

namespace ZAZ::UI {

using LogValues::ull;

namespace {

// Newest first: the first place whose ts is below ts.
template <class It>
It placeOf(It begin, It end, uint64_t ts)
{
    return std::partition_point(begin, end, [ts](const ACallHistoryGroup::Ptr& g) { return g->ts() >= ts; });
}

} // namespace

ACallHistory::ACallHistory(NetClient* client, uint64_t ownerUid, uint32_t clientIndex)
    : m_client(client), m_ownerUid(ownerUid), m_clientIndex(clientIndex)
{
    if (m_client) m_client->addRef();
}

ACallHistory::~ACallHistory()
{
    if (m_client) m_client->release();
}

void ACallHistory::attachPriorityManager(CntUserPriorityManager* manager)
{
    m_priority = RefObj::Ptr<CntUserPriorityManager>(manager);
}

void ACallHistory::load(uint32_t count)
{
    if (count == 0) {
        LOG_PNC("ZAZ::UI::ACallHistory[%p] request zero load", static_cast<void*>(this));
        return;
    }
    if (m_pendingLoad != 0) {
        LOG_PNC("ZAZ::UI::ACallHistory[%p] already have pending load", static_cast<void*>(this));
        return;
    }
    m_pendingLoad = count;
    if (canSendLoads()) sendLoad(Load::Page, {}, m_lastLoadedTs, count);
}

void ACallHistory::sendLoad(Load kind, const CallGroupKey& key, uint64_t ts, uint32_t count)
{
    sendRecent(ZAZCallRecentRequest::makePacket(m_channel, kind, key, ts, count), kind, key);
}

void ACallHistory::sendRecent(UCP::PKT::CallMessage* packet, Load kind, const CallGroupKey&)
{
    if (!m_client || !m_client->session()) {
        packet->release();
        return;
    }
    (new ZAZCallRecentRequest(m_client, packet, kind))->send();
}

void ACallHistory::sendClearAlert(ACallHistoryGroup* group, uint64_t ts)
{
    BasePersona* persona = m_client && m_client->session() ? m_client->findPersona(m_clientIndex, m_ownerUid) : nullptr;
    if (!persona) return;
    (new ZAZCallRecentClearAlerts(persona, group->key(), ts))->send();
}

void ACallHistory::reportOutgoingCall(uint64_t peerId, uint64_t time)
{
    if (m_priority) m_priority->addCall(peerId, static_cast<uint32_t>(time));
}

void ACallHistory::sendPendingLoads()
{
    if (!canSendLoads()) {
        LOG_DBG("ZAZ::UI call history flags is %02X", m_flags);
        return;
    }
    if (m_pendingLoad != 0) sendLoad(Load::Page, {}, m_lastLoadedTs, m_pendingLoad);
    for (auto& g : m_groups)
        if (g->pendingCount() != 0) g->sendLoad(*this);
}

void ACallHistory::initSyncTime()
{
    if (m_syncTime == 0 && m_client && m_client->session()) m_syncTime = m_client->session()->getLoginTime();
}

void ACallHistory::setSyncTime(uint64_t stamp)
{
    if (m_flags & FlagSync) return;
    m_syncTime = stamp;
}

void ACallHistory::setOffline()
{
    m_channel = kNoChannel;
    m_flags &= ~FlagOnline;
    if (m_syncTime != 0) m_flags |= FlagSync;
}

void ACallHistory::setOnline(uint32_t channel)
{
    m_channel = channel;
    m_flags |= FlagOnline;
    if (m_syncTime != 0) {
        // Pages wait for the synchronisation: sent beside it, the sync's end would send them again.
        m_flags |= FlagSync;
        m_pendingSync = 1;
        sendLoad(Load::Sync, {}, m_syncTime, 0);
    }
    sendPendingLoads();
    for (auto& [ts, group] : m_pendingAlerts) sendClearAlert(group.get(), ts);
}

void ACallHistory::onSyncReply()
{
    if (m_pendingSync > 0) --m_pendingSync;
    if (m_pendingSync == 0) {
        m_flags &= ~FlagSync;
        LOG_EVT("ZAZ::UI::ACallHistory[%p] sync completed", static_cast<void*>(this));
        sendPendingLoads();
    } else {
        LOG_DBG("ZAZ::UI::ACallHistory[%p] sync wait for %i responses", static_cast<void*>(this),
                static_cast<int>(m_pendingSync));
    }
}

ACallHistoryGroup* ACallHistory::findGroup(const CallGroupKey& key) const
{
    auto it = m_groupsByKey.find(key);
    return it == m_groupsByKey.end() ? nullptr : it->second;
}

void ACallHistory::addItemTo(ACallHistoryGroup* group, ACallHistoryItem* item)
{
    if (!group->addItem(item)) return;
    if (item->info.direction == 2) reportOutgoingCall(item->info.peerId, item->info.time);
    const bool moved = group->updateInfo(item->info);
    if (moved) m_groups.reposition(group, item);
    onGroupChanged(group, item, moved);
}

void ACallHistory::applyRecord(const CallPeerInfo& record, bool sync)
{
    auto item = ACallHistoryItem::Ptr::adopt(createItem(record));
    if (ACallHistoryGroup* group = findGroup(record.key())) {
        addItemTo(group, item.get());
        if (sync) {
            LOG_DBG("ZAZ::UI::ACallHistory[%p] need sync group %llu:%i", static_cast<void*>(this), ull(record.peerId),
                    record.peerKind2 ? 1 : 0);
            ++m_pendingSync;
            sendLoad(Load::GroupSync, group->key(), m_syncTime, 0);
        }
        return;
    }
    auto group = ACallHistoryGroup::Ptr::adopt(createGroup(record));
    if (!m_groups.insert(group.get())) {
        LOG_PNC("ZAZ::UI:: fail add call history group %llu : %i with ts %llu", ull(record.peerId),
                record.peerKind2 ? 1 : 0, ull(record.ts));
        return;
    }
    m_groupsByKey[group->key()] = group.get();
    group->startLoad(*this);
    if (group->addItem(item.get()) && item->info.direction == 2) reportOutgoingCall(record.peerId, record.time);
    onGroupAdded(group.get(), item.get());
}

void ACallHistory::applyGroupRecord(ACallHistoryGroup* group, const CallPeerInfo& record)
{
    auto item = ACallHistoryItem::Ptr::adopt(createItem(record));
    addItemTo(group, item.get());
}

bool ACallHistory::GroupList::insert(ACallHistoryGroup* group)
{
    auto at = placeOf(m_groups.begin(), m_groups.end(), group->ts());
    if (at != m_groups.begin() && (*std::prev(at))->ts() == group->ts()) return false;
    m_groups.insert(at, ACallHistoryGroup::Ptr(group));
    return true;
}

void ACallHistory::GroupList::reposition(ACallHistoryGroup* group, ACallHistoryItem* item)
{
    auto from = placeOf(m_groups.begin(), m_groups.end(), group->ts());
    // The groups with the same ts end just before from.
    auto it = std::find_if(std::make_reverse_iterator(from), m_groups.rend(),
                           [&](const ACallHistoryGroup::Ptr& g) { return g.get() == group || g->ts() != group->ts(); });
    if (it == m_groups.rend() || it->get() != group) {
        LOG_PNC("ZAZ::UI call history object %p with TS %llu not found", static_cast<void*>(group), ull(group->ts()));
        return;
    }
    auto pos = std::prev(it.base());
    auto to = placeOf(m_groups.begin(), pos, item->info.ts);
    std::rotate(to, pos, std::next(pos));
    group->info.ts = item->info.ts;
}

void ACallHistory::onLoadDone(uint32_t count, uint64_t lastTs)
{
    LOG_EVT("ZAZ::UI::ACallHistory[%p] load completed (loaded %u of %u, last ts: %llu)", static_cast<void*>(this),
            count, m_pendingLoad, ull(lastTs));
    if (count < m_pendingLoad) m_flags |= FlagAllLoaded;
    m_pendingLoad = 0;
    if (count != 0) m_lastLoadedTs = lastTs;
    onLoadCompleted(count, lastTs);
}

void ACallHistory::onGroupLoadDone(ACallHistoryGroup* group, uint32_t count, uint64_t lastTs)
{
    group->onLoaded(count, lastTs);
    onGroupLoadCompleted(group, count, lastTs);
}

void ACallHistory::clearAlert(ACallHistoryGroup* group)
{
    if (!group || findGroup(group->key()) != group) {
        LOG_PNC("ZAZ::UI call history group %p not found for clear alret", static_cast<void*>(group));
        return;
    }
    for (size_t i = 0; i < group->size(); ++i) {
        const CallPeerInfo& call = group->item(i)->info;
        if (!call.hasAlert() || !m_pendingAlerts.emplace(call.ts, ACallHistoryGroup::Ptr(group)).second) continue;
        if (m_flags & FlagOnline) sendClearAlert(group, call.ts);
    }
}

void ACallHistory::onClearAlertsDone(const CallGroupKey& key, uint64_t ts)
{
    m_pendingAlerts.erase(ts);
    ACallHistoryGroup* group = findGroup(key);
    if (!group) return;
    if (ACallHistoryItem* item = group->clearAlert(ts)) onGroupChanged(group, item, false);
}

} // namespace ZAZ::UI
