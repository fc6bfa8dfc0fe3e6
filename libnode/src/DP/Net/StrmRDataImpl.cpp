#include "DP/Net/StrmRDataImpl.h"

#include "DP/Packets/P2PPackets.h"

namespace DP::Net {

StrmRDataImpl::StrmRDataImpl(SessionImpl& session, Packets::P2PStrmRData* packet)
    : PacketData(session, packet, "StrmRDataImpl")
{}

uint32_t StrmRDataImpl::sid() const
{
    return m_packet->sid();
}

uint32_t StrmRDataImpl::rdataType() const
{
    return m_packet->value();
}

} // namespace DP::Net
