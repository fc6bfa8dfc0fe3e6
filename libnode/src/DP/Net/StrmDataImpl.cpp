#include "DP/Net/StrmDataImpl.h"

#include "DP/Packets/P2PPackets.h"

namespace DP::Net {

StrmDataImpl::StrmDataImpl(SessionImpl& session, Packets::P2PStrmData* packet)
    : PacketData(session, packet, "StrmDataImpl")
{}

uint32_t StrmDataImpl::flags() const
{
    return m_packet->u32At(16);
}

void StrmDataImpl::openBlocks()
{
    m_blocks.open(*m_packet);
}

bool StrmDataImpl::readBlock(Block& out)
{
    return m_blocks.read(out);
}

} // namespace DP::Net
