#pragma once
// DP::BaseNode: another participant of a conference as the server describes it in NodeInfo, the
// direct peer-to-peer connection to it when one exists, a use count, and the streams it
// publishes (newest first). Thread: the session's loop.
#include "DP/Packets/KVPacket.h"
#include "RefObj.h"

#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <string>

namespace ASIO {
class IOStream;
}

namespace DP {

class BaseStream;

class BaseNode : public RefObj {
public:
    static constexpr uint32_t kSystemProxy = 2;

    BaseNode(uint32_t nodeId, uint32_t key);
    ~BaseNode() override;

    // Every entry of a (verified) node description, then onInfoApplied().
    void applyInfo(const Packets::KVPacket& packet);
    virtual void applyEntry(const Packets::KVPacket::Iterator& it);
    virtual void onInfoApplied() {}
    // The use count dropped to 0 or below.
    virtual void onUnused() = 0;

    // Tells the reliable-data manager of every published stream about the change.
    void setConnection(ASIO::IOStream* connection);
    ASIO::IOStream* connection() const noexcept { return m_connection.get(); }

    void incUse();
    void decUse();
    int32_t useCount() const noexcept { return m_use; }

    void addMyStream(BaseStream* stream);
    void removeMyStream(BaseStream* stream);
    const std::list<BaseStream*>& myStreams() const noexcept { return m_myStreams; }

    uint32_t nodeId() const noexcept { return m_nodeId; }
    uint32_t key() const noexcept { return m_key; }
    uint32_t flags() const noexcept { return m_flags; }
    bool isSystemProxy() const noexcept { return (m_flags & kSystemProxy) != 0; }
    uint32_t entry10() const noexcept { return m_entry10; }
    const Packets::HWAddr& hwAddr() const noexcept { return m_hwAddr; }
    const std::string& name() const noexcept { return m_name; }
    const std::string& shortName() const noexcept { return m_shortName; }

    static inline std::atomic<int32_t> liveCount{0};

protected:
    uint32_t m_nodeId;
    uint32_t m_key;
    uint32_t m_flags = 0;
    uint32_t m_entry10 = 0;
    Packets::HWAddr m_hwAddr;
    std::string m_name;
    std::string m_shortName;
    std::shared_ptr<ASIO::IOStream> m_connection;
    int32_t m_use = 0;
    std::list<BaseStream*> m_myStreams;
};

} // namespace DP
