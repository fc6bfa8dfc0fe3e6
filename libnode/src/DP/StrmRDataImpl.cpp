#include "DP/StrmRDataImpl.h"

#include "DP/Packets/P2PPackets.h"
#include "DP/SessionImpl.h"

#include "Log/Log.h"

namespace DP {

StrmRDataImpl::StrmRDataImpl(SessionImpl& session, Packets::P2PStrmRData* packet) : m_session(session), m_packet(packet)
{
    m_session.addRef();
}

StrmRDataImpl::~StrmRDataImpl()
{
    m_packet->release();
    m_session.releaseRef();
}

uint32_t StrmRDataImpl::flags() const
{
    LOG_PNC("Unexpected call StrmRDataImpl::flags()");
    return 0;
}

uint32_t StrmRDataImpl::size() const
{
    return m_packet->payloadSize();
}

const uint8_t* StrmRDataImpl::data() const
{
    return m_packet->payload();
}

void StrmRDataImpl::openBlocks()
{
    LOG_PNC("Unexpected call StrmRDataImpl::openBlocks()");
}

bool StrmRDataImpl::readBlock(Block&)
{
    LOG_PNC("Unexpected call StrmRDataImpl::readBlock()");
    return false;
}

uint32_t StrmRDataImpl::sid() const
{
    return m_packet->sid();
}

uint32_t StrmRDataImpl::rdataType() const
{
    return m_packet->value();
}

} // namespace DP
