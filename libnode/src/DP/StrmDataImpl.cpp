#include "DP/StrmDataImpl.h"

#include "DP/SessionImpl.h"

#include "DP/Packets/P2PPackets.h"
#include "Log/Log.h"

namespace DP {

StrmDataImpl::StrmDataImpl(SessionImpl& session, Packets::P2PStrmData* packet) : m_session(session), m_packet(packet)
{
    m_session.addRef();
}

StrmDataImpl::~StrmDataImpl()
{
    m_packet->release();
    m_session.releaseRef();
}

uint32_t StrmDataImpl::flags() const
{
    return m_packet->u32At(16);
}

uint32_t StrmDataImpl::size() const
{
    return m_packet->payloadSize();
}

const uint8_t* StrmDataImpl::data() const
{
    return m_packet->payload();
}

void StrmDataImpl::openBlocks()
{
    m_blocks.open(*m_packet);
}

bool StrmDataImpl::readBlock(Block& out)
{
    return m_blocks.read(out);
}

uint32_t StrmDataImpl::sid() const
{
    LOG_PNC("Unexpected call StrmDataImpl::sid()");
    return 0;
}

uint32_t StrmDataImpl::rdataType() const
{
    LOG_PNC("Unexpected call StrmDataImpl::rdataType()");
    return 0;
}

} // namespace DP
