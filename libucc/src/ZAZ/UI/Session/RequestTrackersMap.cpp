/*
 * Files trackers by cookie and routes reports to them, allowing for callbacks that change the map
 * while it is in use.
 */
#include "ZAZ/UI/Session/RequestTrackersMap.h"

#include "Log/Log.h"

namespace ZAZ::UI {

void RequestTrackersMap::add(RequestTracker* tracker)
{
    if (!tracker) return;
    // adopt takes the caller's reference without adding one. A replaced tracker is released
    // without onCancel.
    auto adopted = RequestTracker::Ptr::adopt(tracker);
    auto [it, inserted] = m_map.try_emplace(tracker->cookie(), adopted);
    if (!inserted) {
        LOG_PNC("ZAZ::UI Request Tracker for cookie %u was replaced", tracker->cookie());
        it->second = std::move(adopted);
    }
}

void RequestTrackersMap::deliver(uint32_t cookie, ZAZ::ProgressStatus& result)
{
    auto it = m_map.find(cookie);
    if (it == m_map.end()) {
        LOG_WRN("ZAZ::UI RequestTracker for cookie %u not found", cookie);
        return;
    }
    // This reference keeps the tracker alive if onResult removes its entry.
    RequestTracker::Ptr tracker = it->second;
    tracker->onResult(result);
    if (result.code == ZAZ::ProgressStatus::Ok || result.code == ZAZ::ProgressStatus::Failed) {
        // The callable may have replaced or cleared the entry.
        auto again = m_map.find(cookie);
        // If onResult filed a new tracker under the same cookie, the pointers differ and the new
        // one stays.
        if (again != m_map.end() && again->second == tracker) m_map.erase(again);
    }
}

bool RequestTrackersMap::onProgress(uint32_t cookie, ZAZ::ProgressStatus& item)
{
    auto it = m_map.find(cookie);
    if (it == m_map.end()) return false;
    RequestTracker::Ptr tracker = it->second;
    return tracker->onProgress(item);
}

void RequestTrackersMap::clear()
{
    std::map<uint32_t, RequestTracker::Ptr> old;
    // Swapped out first, so an onCancel that adds or clears cannot disturb this loop.
    old.swap(m_map);
    for (auto& [cookie, tracker] : old) tracker->onCancel();
}

RequestTracker* RequestTrackersMap::find(uint32_t cookie) const
{
    auto it = m_map.find(cookie);
    return it == m_map.end() ? nullptr : it->second.get();
}

} // namespace ZAZ::UI
