#pragma once
// DP::Net::StrmRDataImpl: one reliable-data packet of a stream the local node started, as the user
// pulls it from the stream handle. Holds the packet and one use of the session.
#include "DP/Net/PacketData.h"

namespace DP {
namespace Packets {
class P2PStrmRData;
}
} // namespace DP

namespace DP::Net {


class StrmRDataImpl : public PacketData<Packets::P2PStrmRData> {
public:
    // Takes over the caller's reference of the packet.
    StrmRDataImpl(SessionImpl& session, Packets::P2PStrmRData* packet);

    uint32_t sid() const override;
    uint32_t rdataType() const override;
};

} // namespace DP::Net
