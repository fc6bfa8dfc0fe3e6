#pragma once
// ZAZ::UI::RecentCallsTask: the resolver task of a call-history reply (a page, a group page or a
// synchronisation) or of a pushed call: resolves the peer users, then merges the records into the
// persona's call history on the UI thread.
#include "ZAZ/UI/Calls/CallPeerInfo.h"
#include "ZAZ/UI/Session/ResolvTask.h"

#include <cstdint>
#include <vector>

namespace UCP::PKT {
class CallMessage;
class KVPacket;
} // namespace UCP::PKT

namespace ZAZ::UI {

class ACallHistory;

class RecentCallsTask : public ResolvTask {
public:
    enum Flag : uint32_t { GroupPage = 0x1, PageEnd = 0x2, SyncReply = 0x4 };

    RecentCallsTask() noexcept : ResolvTask("RecentCalls") {}

    // A pushed call: the whole body is one record. Throws on a malformed entry.
    virtual void readPacket(UCP::PKT::KVPacket* packet);
    // A page reply (command 3 or 4). Throws on a malformed entry.
    void readResponse(UCP::PKT::CallMessage* packet);

    void requestObjects(Resolver& resolver) override;
    bool isReady(Resolver& resolver) override;
    void ui_exec(NetClient& netClient, uint64_t ownerId) override;
    void ui2_exec(NetClient& netClient, uint64_t ownerId) override;
    std::string taskName() const override { return "RecentCallsTask"; }

    // Merges the records into the history.
    void apply(ACallHistory& history);

    const std::vector<CallPeerInfo>& records() const noexcept { return m_records; }
    uint32_t flags() const noexcept { return m_flags; }
    uint16_t count() const noexcept { return m_count; }
    uint64_t lastTs() const noexcept { return m_lastTs; }
    const CallGroupKey& key() const noexcept { return m_key; }

private:
    void execOn(NetClient& netClient, uint32_t client, uint64_t ownerId, const char* slot);

    std::vector<CallPeerInfo> m_records;
    uint64_t m_lastTs = 0;
    uint16_t m_count = 0;
    uint32_t m_flags = 0;
    CallGroupKey m_key;
};

} // namespace ZAZ::UI
