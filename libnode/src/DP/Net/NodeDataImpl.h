#pragma once
// DP::Net::NodeDataImpl: a node's direct message to the local node, handed to the user with onNodeData.
// Holds the packet and one use of the session.
#include "DP/Net/PacketData.h"

namespace DP {
namespace Packets {
class P2PNodeData;
}
} // namespace DP

namespace DP::Net {


class NodeDataImpl : public PacketData<Packets::P2PNodeData> {
public:
    // Takes a reference of the packet.
    NodeDataImpl(SessionImpl& session, Packets::P2PNodeData* packet);

    uint32_t flags() const override;
    uint32_t sid() const override; // logs the bare "Unexpected call " and answers 0
};

} // namespace DP::Net
