#pragma once
// ZAZ::UI::ACallHistoryGroup: the calls with one peer, newest first, no two with the same ts. Its
// own record is a copy of the newest call's. Counted; UI thread.
#include "ZAZ/UI/Calls/ACallHistoryItem.h"

#include <cstdint>
#include <vector>

namespace ZAZ::UI {

class ACallHistory;

class ACallHistoryGroup : public ACallHistoryObject {
public:
    using Ptr = RefObj::Ptr<ACallHistoryGroup>;
    static constexpr uint32_t kFirstPage = 20;

    explicit ACallHistoryGroup(const CallPeerInfo& record);
    ~ACallHistoryGroup() override;

    virtual size_t size() const { return m_items.size(); }
    ACallHistoryItem* item(size_t index) const { return index < m_items.size() ? m_items[index].get() : nullptr; }

    // Inserts a call not seen before (false for a known ts).
    bool addItem(ACallHistoryItem* item);
    // Takes a newer call's record, keeping ts until repositioned; false when the call is not newer.
    bool updateInfo(const CallPeerInfo& record);
    // A new group asks for its first page: sent now when the history may page, else left pending.
    void startLoad(ACallHistory& history);
    // Asks the service for pendingCount calls older than lastTs.
    void sendLoad(ACallHistory& history);
    // The page of calls with this peer ended.
    void onLoaded(uint32_t count, uint64_t lastTs);
    // Clears the alert of the call at ts; that call, or null.
    ACallHistoryItem* clearAlert(uint64_t ts);

    CallGroupKey key() const noexcept { return info.key(); }
    uint64_t ts() const noexcept { return info.ts; }
    uint64_t lastTs() const noexcept { return m_lastTs; }
    uint32_t pendingCount() const noexcept { return m_pendingCount; }
    bool allLoaded() const noexcept { return m_allLoaded; }
    bool hasAlert() const noexcept { return m_hasAlert; }

private:
    std::vector<ACallHistoryItem::Ptr> m_items;
    uint64_t m_lastTs = 0;
    uint32_t m_pendingCount = 0;
    bool m_allLoaded = false;
    bool m_hasAlert = false;
};

} // namespace ZAZ::UI
