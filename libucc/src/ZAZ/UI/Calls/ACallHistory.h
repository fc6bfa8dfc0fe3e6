#pragma once
// ZAZ::UI::ACallHistory: the call history of a persona: groups of calls by peer, newest first, built
// from pages asked of the service, pushed calls and a synchronisation after each reconnect; it keeps
// the groups' missed-call alerts and clears them on the service. Counted; the persona's UI thread.
#include "RefObj.h"
#include "ZAZ/UI/Calls/ACallHistoryGroup.h"
#include "ZAZ/UI/Calls/CallPeerInfo.h"

#include <cstdint>
#include <map>
#include <vector>

namespace UCP::PKT {
class CallMessage;
}

namespace ZAZ::UI {

class CntUserPriorityManager;
class NetClient;

class ACallHistory : public RefObj {
public:
    // The groups sorted by ts, newest first; each holds one reference of the list; no two share a ts.
    class GroupList {
    public:
        // Inserts in ts order; false (nothing kept) when another group has the group's ts.
        bool insert(ACallHistoryGroup* group);
        // The group moves to the place of the item's ts, which becomes its own; logged when the group
        // is not in the list.
        void reposition(ACallHistoryGroup* group, ACallHistoryItem* item);

        size_t size() const noexcept { return m_groups.size(); }
        // Null past the end.
        ACallHistoryGroup* at(size_t index) const { return index < m_groups.size() ? m_groups[index].get() : nullptr; }
        auto begin() const noexcept { return m_groups.begin(); }
        auto end() const noexcept { return m_groups.end(); }

    private:
        std::vector<ACallHistoryGroup::Ptr> m_groups;
    };

    using Ptr = RefObj::Ptr<ACallHistory>;
    static constexpr uint32_t kNoChannel = 0xFFFFFFFF;
    // What a history request asks for.
    enum class Load : uint8_t { Page, Group, Sync, GroupSync };

    // ownerUid: the persona's user; clientIndex: the client that shows the persona (0 the main
    // client). Offline, with nothing pending.
    explicit ACallHistory(NetClient* client, uint64_t ownerUid = 0, uint32_t clientIndex = 0);
    ~ACallHistory() override;

    void setOwnerUid(uint64_t uid) noexcept { m_ownerUid = uid; }
    uint64_t ownerUid() const noexcept { return m_ownerUid; }
    void attachPriorityManager(CntUserPriorityManager* manager);

    // Asks for the next count calls.
    void load(uint32_t count);
    // Clears the alerts of the group on the service.
    void clearAlert(ACallHistoryGroup* group);
    bool isHavePendingClearAlert() const noexcept { return !m_pendingAlerts.empty(); }

    // Takes the session's login time as the synchronisation point when there is none.
    virtual void initSyncTime();
    // Ready on the channel: synchronises, sends the waiting loads and alert clears.
    virtual void setOnline(uint32_t channel);
    virtual void setOffline();
    // The persona's flush time; ignored while a synchronisation is due or running.
    virtual void setSyncTime(uint64_t stamp);
    // The alert of the group's call at ts was cleared.
    void onClearAlertsDone(const CallGroupKey& key, uint64_t ts);

    // --- Replies and pushed calls (UI thread)
    ACallHistoryGroup* findGroup(const CallGroupKey& key) const;
    void applyRecord(const CallPeerInfo& record, bool sync);
    void applyGroupRecord(ACallHistoryGroup* group, const CallPeerInfo& record);
    void onLoadDone(uint32_t count, uint64_t lastTs);
    void onGroupLoadDone(ACallHistoryGroup* group, uint32_t count, uint64_t lastTs);
    void onSyncReply();

    // --- Reading (UI thread)
    size_t size() const noexcept { return m_groups.size(); }
    ACallHistoryGroup* group(size_t index) const { return m_groups.at(index); }
    bool isReady() const noexcept { return (m_flags & FlagOnline) != 0; }
    bool allLoaded() const noexcept { return (m_flags & FlagAllLoaded) != 0; }
    bool syncDue() const noexcept { return (m_flags & FlagSync) != 0; }
    uint32_t channel() const noexcept { return m_channel; }
    uint32_t clientIndex() const noexcept { return m_clientIndex; }
    uint64_t syncTime() const noexcept { return m_syncTime; }
    uint64_t lastLoadedTs() const noexcept { return m_lastLoadedTs; }
    uint32_t pendingLoad() const noexcept { return m_pendingLoad; }
    uint32_t pendingSync() const noexcept { return m_pendingSync; }

protected:
    enum Flag : uint32_t { FlagOnline = 0x1, FlagAllLoaded = 0x2, FlagSync = 0x4 };

    virtual ACallHistoryGroup* createGroup(const CallPeerInfo& record) { return new ACallHistoryGroup(record); }
    virtual ACallHistoryItem* createItem(const CallPeerInfo& record) { return new ACallHistoryItem(record); }
    virtual void onGroupAdded(ACallHistoryGroup* /*group*/, ACallHistoryItem* /*item*/) {}
    virtual void onGroupChanged(ACallHistoryGroup* /*group*/, ACallHistoryItem* /*item*/, bool /*moved*/) {}
    virtual void onLoadCompleted(uint32_t /*count*/, uint64_t /*lastTs*/) {}
    virtual void onGroupLoadCompleted(ACallHistoryGroup* /*group*/, uint32_t /*count*/, uint64_t /*lastTs*/) {}

    // Sends a page, group page or synchronisation request (takes the packet).
    virtual void sendRecent(UCP::PKT::CallMessage* packet, Load kind, const CallGroupKey& key);
    // Sends the clear of the alert of the group's call at ts on the persona.
    virtual void sendClearAlert(ACallHistoryGroup* group, uint64_t ts);
    // A new outgoing call raises the peer's rank.
    virtual void reportOutgoingCall(uint64_t peerId, uint64_t time);

    NetClient* m_client;
    uint64_t m_ownerUid = 0;
    uint64_t m_syncTime = 0;
    uint32_t m_channel = kNoChannel;

private:
    friend class ACallHistoryGroup;

    // Online with no synchronisation due or running: pages and group pages may go out.
    bool canSendLoads() const noexcept { return (m_flags & (FlagOnline | FlagSync)) == FlagOnline; }
    void sendPendingLoads();
    void sendLoad(Load kind, const CallGroupKey& key, uint64_t ts, uint32_t count);
    void addItemTo(ACallHistoryGroup* group, ACallHistoryItem* item);

    uint32_t m_clientIndex;
    uint32_t m_pendingLoad = 0;
    std::map<CallGroupKey, ACallHistoryGroup*> m_groupsByKey;
    GroupList m_groups;
    uint64_t m_lastLoadedTs = 0;
    uint32_t m_flags = 0;
    uint32_t m_pendingSync = 0;
    RefObj::Ptr<CntUserPriorityManager> m_priority;
    std::map<uint64_t, ACallHistoryGroup::Ptr> m_pendingAlerts;
};

} // namespace ZAZ::UI
