#pragma once
// DP::NodeDataImpl: a node's direct message to the local node, handed to the user with onNodeData.
// Holds the packet and one use of the session.
#include "DP/Data.h"

namespace DP {

namespace Packets {
class P2PNodeData;
}

class SessionImpl;

class NodeDataImpl : public Data {
public:
    // Takes a reference of the packet.
    NodeDataImpl(SessionImpl& session, Packets::P2PNodeData* packet);
    ~NodeDataImpl() override;

    uint32_t flags() const override;
    uint32_t size() const override;
    const uint8_t* data() const override;
    void openBlocks() override;
    bool readBlock(Block& out) override;
    uint32_t sid() const override;
    uint32_t rdataType() const override;

private:
    SessionImpl& m_session;
    Packets::P2PNodeData* m_packet;
};

} // namespace DP
