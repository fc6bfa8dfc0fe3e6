#pragma once
// DP::Net::PathFinder: every peer node the session has met. Nodes that a conference holds are used;
// nodes no conference holds any more wait in a cache of at most kMaxUnused (newest first), so a
// node that comes back finds its object, link state and statistics.
// Thread: the session's loop; the lists are locked for the debug console's copies and look-ups.
#include "DP/Net/CnfNode.h"
#include "DP/Net/SeederRank.h"
#include "DP/Node2Streams.h"
#include "Utils/LinkedMap.h"
#include "RefObj.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace ASIO {
class IOStream;
}

namespace DP {
namespace Packets {
class BasePacket;
}
} // namespace DP

namespace DP::Net {


class Conference;
class Node;
class SessionImpl;
class Stream;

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

    // Seeders of a stream (the comparison rules are SeederRank's). An expired decline is cleared in
    // the node list and in rec.
    bool isValidSeeder(Conference& cnf, Stream& stream, CnfNode& rec);
    bool isBetterSeeder(Conference& cnf, Stream& stream, CnfNode old, CnfNode neu);
    bool isBetterSeeder(Stream& stream, const CnfNode& old, const CnfNode& neu);
    // Offers a candidate to the stream; true when the stream selected it.
    bool updateSelectedSeeder(Conference& cnf, Stream& stream, const CnfNode& candidate);
    // Offers every candidate of the stream's node map; true when one was selected.
    bool research4Stream(Conference& cnf, Stream& stream);
    void fixUpStream(Stream& stream);
    void onStreamClosed(uint32_t conferenceId, uint32_t streamId);
    // A node's link came or changed: its streams are checked again.
    void onNodeP2PConnectionUpdated(Node& node);
    // A node announced free capacity: its capacity declines are lifted.
    void onLimitsInfo(Node& node, uint32_t limit);

    // While set, the seeder comparisons log every step.
    bool verbose = false;

private:
    void logValidity(SeederRank::Verdict v, const SeederRank::Candidate& c, const SeederRank::Stream& sf,
                     const std::string& name, uint32_t now);

    SessionImpl& m_session;
    mutable std::mutex m_lock;
    std::map<uint32_t, RefObj::Ptr<Node>> m_used;
    Utils::LinkedMap<uint32_t, RefObj::Ptr<Node>> m_unused;
    // Loop only.
    Node2Streams m_node2Streams;

    struct Entry {
        RefObj::Ptr<Conference> cnf;
        RefObj::Ptr<Stream> stream;
        CnfNode rec;
    };
    std::vector<Entry> load4Node(uint32_t nodeId);
};

} // namespace DP::Net
