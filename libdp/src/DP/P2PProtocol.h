#pragma once
// DP::P2PProtocol: the node level of a peer-to-peer link: the hello/welcome handshake that binds
// the link to a peer node, node data, limits, and the dispatch of stream packets to the streams
// of the session. Both ends check the DID and KEY of the handshake: the addressed pair must be
// this node's, and the sender's KEY must be the one the server announced for the sender.
// Thread: the session's loop.
#include "DP/P2PBaseProtocol.h"

#include <cstdint>

namespace DP {

class P2PHost;

class P2PProtocol : public P2PBaseProtocol {
public:
    enum Role : uint32_t { Accepted = 1, Connecting = 2 };

    // The host outlives the link.
    P2PProtocol(P2PHost& host, Role role);
    ~P2PProtocol() override;

    void onConnected(ASIO::IOStream* stream) override;
    void onDisconnected(ASIO::IOStream* stream) override;
    bool onRTT(uint32_t ms) override;
    void applyPacket(Packets::BasePacket* packet) override;
    RefObj::Ptr<BaseStream> getStream(uint32_t conferenceId, uint32_t streamId) override;

    // The connecting side sets the peer it dials before connecting.
    void setPeer(uint32_t did, uint32_t key)
    {
        m_peerDid = did;
        m_peerKey = key;
    }
    uint32_t peerDid() const noexcept { return m_peerDid; }
    uint32_t peerKey() const noexcept { return m_peerKey; }
    uint32_t peerVersion() const noexcept { return m_peerVersion; }
    Role role() const noexcept { return m_role; }
    bool handshakeDone() const noexcept { return m_linked; }

private:
    RefObj::Ptr<BaseStream> lookup(const char* operation, uint32_t conferenceId, uint32_t streamId);
    // Whether the sender pair is a node the server announced with that KEY, and one this node may link with.
    bool peerIsAnnounced(uint32_t did, uint32_t key, const char* where);
    void onHello(const Packets::BasePacket* packet);
    void onWelcome(const Packets::BasePacket* packet);
    void onNodeData(Packets::BasePacket* packet);
    void onDCNodeData(Packets::BasePacket* packet);

    P2PHost& m_host;
    Role m_role;
    uint32_t m_peerDid = 0;
    uint32_t m_peerKey = 0;
    uint32_t m_peerVersion = 0;
    bool m_firstPacketPending;
    bool m_linked = false;
};

} // namespace DP
