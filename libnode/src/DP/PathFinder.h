#pragma once
// DP::PathFinder: every peer node the session has met. Nodes that a conference holds are used;
// nodes no conference holds any more wait in a cache of at most kMaxUnused (newest first), so a
// node that comes back finds its object, link state and statistics.
// Thread: the session's loop; the lists are locked for the debug console's copies and look-ups.
#include "Utils/LinkedMap.h"
#include "RefObj.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

namespace ASIO {
class IOStream;
}

namespace DP {

namespace Packets {
class BasePacket;
}

class Node;
class SessionImpl;

class PathFinder {
public:
    static constexpr size_t kMaxUnused = 256;

    explicit PathFinder(SessionImpl& session);
    PathFinder(const PathFinder&) = delete;
    PathFinder& operator=(const PathFinder&) = delete;
    virtual ~PathFinder();

    // With create: a cached node returns to use, or a new one is made; the node's use count rises.
    // Without: a look-up that changes nothing.
    RefObj::Ptr<Node> getNode(uint32_t nodeId, bool create);
    std::vector<RefObj::Ptr<Node>> getUsedNodes() const;
    std::vector<RefObj::Ptr<Node>> getUnusedNodes() const;
    // One reference per used node that has a P2P link; takes over the caller's reference.
    void send2AllNodes(Packets::BasePacket* packet);
    // Every used node closes its link without telling the server; both lists are emptied.
    void clear();
    // A handshaken link for the node; true when the node took it.
    bool onHandShakeFinished(uint32_t nodeId, ASIO::IOStream* connection);
    // The node's link ended: it forgets it and tells the server.
    void onConnectionClosed(uint32_t nodeId, ASIO::IOStream* connection);
    // A node's use count fell to 0: its link goes and it moves to the cache.
    void moveNodeToUnsed(Node* node);

    // While set, the seeder comparisons log every step.
    bool verbose = false;

private:
    SessionImpl& m_session;
    mutable std::mutex m_lock;
    std::map<uint32_t, RefObj::Ptr<Node>> m_used;
    Utils::LinkedMap<uint32_t, RefObj::Ptr<Node>> m_unused;
};

} // namespace DP
