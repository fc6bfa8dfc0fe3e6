#pragma once
// DP::StrmDataImpl: one stream data packet as the user pulls it from the stream handle; a screen
// BLOCKS packet is walked block by block. Holds the packet and one use of the session.
#include "DP/BlocksCursor.h"
#include "DP/Data.h"

namespace DP {

namespace Packets {
class P2PStrmData;
}

class SessionImpl;

class StrmDataImpl : public Data {
public:
    // Takes over the caller's reference of the packet.
    StrmDataImpl(SessionImpl& session, Packets::P2PStrmData* packet);
    ~StrmDataImpl() override;

    uint32_t flags() const override;
    uint32_t size() const override;
    const uint8_t* data() const override;
    void openBlocks() override;
    bool readBlock(Block& out) override;
    uint32_t sid() const override;
    uint32_t rdataType() const override;

private:
    SessionImpl& m_session;
    Packets::P2PStrmData* m_packet;
    BlocksCursor m_blocks;
};

} // namespace DP
