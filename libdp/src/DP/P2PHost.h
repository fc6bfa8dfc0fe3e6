#pragma once
// DP::P2PHost: what a peer-to-peer link asks of the session it belongs to: this node's identity,
// the nodes the server announced, the connection manager's decisions, the conferences and
// streams, and where node data goes. The session (or a test) implements it.
// Thread: the session's loop.
#include "RefObj.h"

#include <cstdint>
#include <string>

namespace DP {

class BaseStream;
class P2PProtocol;

namespace Packets {
class P2PDCNodeData;
class P2PNodeData;
} // namespace Packets

class P2PHost {
public:
    static constexpr uint32_t kSystemProxyFlag = 2;

    virtual ~P2PHost() = default;

    virtual bool isRunning() = 0;
    virtual uint32_t myDid() = 0;
    virtual uint32_t myKey() = 0;
    virtual std::string myName() = 0;
    // The KEY and flags the server announced for a node of this node's conferences; false when
    // the node is unknown.
    virtual bool nodeInfo(uint32_t did, uint32_t& key, uint32_t& flags) = 0;
    // False: links only with system proxies.
    virtual bool linksToOrdinaryNodes() { return true; }

    // The connection manager: may the handshake with peerDid complete on this link?
    virtual bool acceptHandshake(uint32_t peerDid, P2PProtocol* link) = 0;
    // A connecting-side link got its first packet, or closed before any.
    virtual void onLinkSucceeded(uint32_t peerDid, P2PProtocol* link) = 0;
    virtual void onLinkFailed(uint32_t peerDid, P2PProtocol* link) = 0;
    virtual void onLinkClosed(uint32_t peerDid, P2PProtocol* link) = 0;
    // Whether link is the peer node's current connection.
    virtual bool isCurrentLink(uint32_t peerDid, P2PProtocol* link) = 0;
    // The link's round-trip figures changed (first sample or a new minimum of 20 ms or less).
    virtual void onLinkFigures(uint32_t peerDid, P2PProtocol* link) = 0;
    virtual void onLimitsInfo(uint32_t peerDid, uint32_t value) = 0;

    // Conference by id (its name for logs); false when unknown.
    virtual bool findConference(uint32_t conferenceId, std::string& name) = 0;
    virtual RefObj::Ptr<BaseStream> findStream(uint32_t conferenceId, uint32_t streamId) = 0;

    virtual void onNodeData(uint32_t sender, Packets::P2PNodeData* packet) = 0;
    // True when an interceptor took the packet.
    virtual bool interceptDCNodeData(Packets::P2PDCNodeData*) { return false; }
    virtual void onDCNodeData(const char* senderName, uint32_t size, const uint8_t* bytes) = 0;
};

} // namespace DP
