/*
 * Adapts a node's message packet to the user's data interface, taking its own packet reference
 * because the base destructor gives one back.
 */
#include "DP/Net/NodeDataImpl.h"

#include "Log/Log.h"

#include "DP/Packets/P2PPackets.h"

namespace DP::Net {

NodeDataImpl::NodeDataImpl(SessionImpl& session, Packets::P2PNodeData* packet)
    : PacketData(session, packet, "NodeDataImpl")
{
    m_packet->addRef();
}

uint32_t NodeDataImpl::flags() const
{
    return m_packet->u32At(20);
}

uint32_t NodeDataImpl::sid() const
{
    LOG_PNC("Unexpected call ");
    return 0;
}

} // namespace DP::Net
