/*
 * Keeps one list of calls sorted by time, pages in older ones and tracks whether a listed call has
 * an alert. startLoad sets how many calls are wanted, sendLoad asks for them from m_lastTs on, and
 * onLoaded ends the page and moves m_lastTs for the next one.
 */
#include "ZAZ/UI/Calls/ACallHistoryGroup.h"

#include "ZAZ/UI/Calls/ACallHistory.h"

#include "Log/Log.h"

#include <algorithm>

namespace ZAZ::UI {

ACallHistoryGroup::ACallHistoryGroup(const CallPeerInfo& record) : ACallHistoryObject(record)
{
    LOG_MA1("ZAZ::UI::ACallHistoryGroup[%p]::ACallHistoryGroup()", static_cast<void*>(this));
}

ACallHistoryGroup::~ACallHistoryGroup()
{
    LOG_MA1("ZAZ::UI::ACallHistoryGroup[%p]::~ACallHistoryGroup()", static_cast<void*>(this));
}

bool ACallHistoryGroup::addItem(ACallHistoryItem* item)
{
    const uint64_t ts = item->info.ts;
    // Newest first: the first item older than the new one.
    auto at = std::partition_point(m_items.begin(), m_items.end(),
                                   [ts](const ACallHistoryItem::Ptr& i) { return i->info.ts >= ts; });
    // An equal ts ends up just before the insertion point, so one neighbour is enough to find a
    // duplicate: with 30, 20, 10 and a new 20, at points to the 10 and the item before it is the
    // 20.
    if (at != m_items.begin() && (*std::prev(at))->info.ts == ts) return false;
    m_items.insert(at, ACallHistoryItem::Ptr(item));
    if (item->info.hasAlert()) m_hasAlert = true;
    return true;
}

bool ACallHistoryGroup::updateInfo(const CallPeerInfo& record)
{
    if (info.ts >= record.ts) return false;
    const uint64_t ts = info.ts;
    info = record;
    info.ts = ts;
    return true;
}

void ACallHistoryGroup::startLoad(ACallHistory& history)
{
    m_pendingCount = kFirstPage;
    if (history.canSendLoads()) sendLoad(history);
}

void ACallHistoryGroup::sendLoad(ACallHistory& history)
{
    history.sendLoad(ACallHistory::Load::Group, key(), m_lastTs, m_pendingCount);
}

void ACallHistoryGroup::onLoaded(uint32_t count, uint64_t lastTs)
{
    LOG_EVT("ZAZ::UI::ACallHistoryGroup[%p] load completed (loaded %u of %u, last ts: %llu)", static_cast<void*>(this),
            count, m_pendingCount, static_cast<unsigned long long>(lastTs));
    // A short page means there is nothing older: 13 of 20 ends the paging, 20 of 20 does not.
    // Compare before the pending count is zeroed.
    if (count < m_pendingCount) m_allLoaded = true;
    m_pendingCount = 0;
    if (count != 0) m_lastTs = lastTs;
}

ACallHistoryItem* ACallHistoryGroup::clearAlert(uint64_t ts)
{
    // Worked out anew: it turns true again if another call still has its alert.
    m_hasAlert = false;
    ACallHistoryItem* found = nullptr;
    for (auto& item : m_items) {
        if (!item->info.hasAlert()) continue;
        if (item->info.ts == ts) {
            item->info.flags &= ~CallPeerInfo::AlertFlag;
            found = item.get();
        } else {
            m_hasAlert = true;
        }
    }
    return found;
}

} // namespace ZAZ::UI
