#pragma once
// ZAZ::UI::ACallHistory: the call history of a persona. This base keeps the owner, the channel,
// readiness and the sync time the client core gives it; loading and alerts are filled in by the
// call-history stage. Counted; the persona's UI thread.
#include "RefObj.h"

#include <cstdint>

namespace ZAZ::UI {

class NetClient;

class ACallHistory : public RefObj {
public:
    static constexpr uint32_t kNoChannel = 0xFFFFFFFF;

    explicit ACallHistory(NetClient* client) : m_client(client) {}

    void setOwnerUid(uint64_t uid) noexcept { m_ownerUid = uid; }
    uint64_t ownerUid() const noexcept { return m_ownerUid; }
    // Takes the start time of the history (0 until the first connection).
    virtual void initSyncTime() {}
    // Ready on the channel.
    virtual void setOnline(uint32_t channel)
    {
        m_channel = channel;
        m_ready = true;
    }
    virtual void setOffline()
    {
        m_channel = kNoChannel;
        m_ready = false;
    }
    // The persona's flush time.
    virtual void setSyncTime(uint64_t stamp) { m_syncTime = stamp; }
    // The alert of the call with peer (kind flag) at that time was cleared on another device.
    virtual void onClearAlertsDone(uint64_t /*peerUid*/, uint32_t /*peerKind*/, uint64_t /*time*/) {}

    bool isReady() const noexcept { return m_ready; }
    uint32_t channel() const noexcept { return m_channel; }
    uint64_t syncTime() const noexcept { return m_syncTime; }

protected:
    NetClient* m_client;
    uint64_t m_ownerUid = 0;
    uint64_t m_syncTime = 0;
    uint32_t m_channel = kNoChannel;
    bool m_ready = false;
};

} // namespace ZAZ::UI
