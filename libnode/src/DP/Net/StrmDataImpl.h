#pragma once
// DP::Net::StrmDataImpl: one stream data packet as the user pulls it from the stream handle; a screen
// BLOCKS packet is walked block by block. Holds the packet and one use of the session.
#include "DP/Net/BlocksCursor.h"
#include "DP/Net/PacketData.h"

namespace DP {
namespace Packets {
class P2PStrmData;
}
} // namespace DP

namespace DP::Net {


class StrmDataImpl : public PacketData<Packets::P2PStrmData> {
public:
    // Takes over the caller's reference of the packet.
    StrmDataImpl(SessionImpl& session, Packets::P2PStrmData* packet);

    uint32_t flags() const override;
    void openBlocks() override;
    bool readBlock(Block& out) override;

private:
    BlocksCursor m_blocks;
};

} // namespace DP::Net
