#include "DP/NodeDataImpl.h"

#include "DP/Packets/P2PPackets.h"
#include "DP/SessionImpl.h"

#include "Log/Log.h"

namespace DP {

NodeDataImpl::NodeDataImpl(SessionImpl& session, Packets::P2PNodeData* packet) : m_session(session), m_packet(packet)
{
    m_session.addRef();
    m_packet->addRef();
}

NodeDataImpl::~NodeDataImpl()
{
    m_packet->release();
    m_session.releaseRef();
}

uint32_t NodeDataImpl::flags() const
{
    return m_packet->u32At(20);
}

uint32_t NodeDataImpl::size() const
{
    return m_packet->payloadSize();
}

const uint8_t* NodeDataImpl::data() const
{
    return m_packet->payload();
}

void NodeDataImpl::openBlocks()
{
    LOG_PNC("Unexpected call NodeDataImpl::openBlocks()");
}

bool NodeDataImpl::readBlock(Block&)
{
    LOG_PNC("Unexpected call NodeDataImpl::readBlock()");
    return false;
}

uint32_t NodeDataImpl::sid() const
{
    LOG_PNC("Unexpected call ");
    return 0;
}

uint32_t NodeDataImpl::rdataType() const
{
    LOG_PNC("Unexpected call NodeDataImpl::rdataType()");
    return 0;
}

} // namespace DP
