#pragma once
// DP::StrmRDataImpl: one reliable-data packet of a stream the local node started, as the user
// pulls it from the stream handle. Holds the packet and one use of the session.
#include "DP/Data.h"

namespace DP {

namespace Packets {
class P2PStrmRData;
}

class SessionImpl;

class StrmRDataImpl : public Data {
public:
    // Takes over the caller's reference of the packet.
    StrmRDataImpl(SessionImpl& session, Packets::P2PStrmRData* packet);
    ~StrmRDataImpl() override;

    uint32_t flags() const override;
    uint32_t size() const override;
    const uint8_t* data() const override;
    void openBlocks() override;
    bool readBlock(Block& out) override;
    uint32_t sid() const override;
    uint32_t rdataType() const override;

private:
    SessionImpl& m_session;
    Packets::P2PStrmRData* m_packet;
};

} // namespace DP
