#pragma once
// DP::Net::Conference: one conference the local node joined, with its nodes. The server's node notices
// arrive here on the session's loop; look-ups come from any thread through the conference manager.
#include "DP/Net/CnfNodeList.h"
#include "DP/Net/StrmList.h"
#include "RefObj.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace DP {
namespace Packets {
class NodeInfo;
}
} // namespace DP

namespace DP::Net {


class Node;
class SessionImpl;

class Conference : public RefObj {
public:
    Conference(SessionImpl& session, uint32_t id, std::string name, uint32_t mySeedPriority);
    ~Conference() override;

    // A node description: the node is found or added, reads the packet; answers whether it was new.
    bool onNodeInfo(const Packets::NodeInfo& packet);
    // Answers false when the node was not in the conference.
    bool onNodeLeave(uint32_t nodeId);
    void close();
    RefObj::Ptr<Stream> getStream(uint32_t streamId) const { return m_streams.findById(streamId); }
    // A stream the server announced; a first node the conference does not know gets a placeholder.
    RefObj::Ptr<Stream> onStrmStarted(uint32_t streamId, uint32_t type, const std::string& name, uint32_t firstNode);
    bool removeStream(uint32_t streamId) { return m_streams.remove(streamId); }

    // Straight to the node when linked, else through the conference's system proxy.
    bool sendData2Node(Node& node, const uint8_t* data, uint32_t size);
    // To a node by name, through the system proxy.
    bool sendDCNodeData(const char* target, const uint8_t* data, uint32_t size);
    bool startStream(uint32_t type, const std::string& name);
    void dump(std::string& text);

    uint32_t id() const noexcept { return m_id; }
    const std::string& name() const noexcept { return m_name; }
    uint32_t mySeedPriority() const noexcept { return m_mySeedPriority; }
    CnfNodeList& nodes() noexcept { return m_nodes; }
    StrmList& streams() noexcept { return m_streams; }

    static inline std::atomic<int32_t> liveCount{0};

private:
    SessionImpl& m_session;
    const uint32_t m_id;
    const std::string m_name;
    const uint32_t m_mySeedPriority;
    CnfNodeList m_nodes;
    StrmList m_streams;
};

} // namespace DP::Net
