#include "SSE/DPConnection.h"

#include "ASIO/EventLoop.h"
#include "Log/Log.h"

namespace qv {

DPConnection::DPConnection(MTE::TCPStats::Ptr stats, bool viaGateway, ASIO::EventLoop& loop,
                           Protocols::IProtocol* protocol)
    : MediaClientConnection(std::move(stats), loop, protocol, "DPConnection"),
      m_viaGateway(viaGateway),
      m_approval(loop.ioContext())
{}

DPConnection::~DPConnection()
{
    cancelApproval();
}

void DPConnection::setTransportStat(RefObj::Ptr<DPTransportStat> stat, uint32_t type)
{
    m_stat = std::move(stat);
    m_type = type;
    m_stat->assign(this, type);
    cancelApproval();
    const uint64_t generation = m_approvalGeneration;
    std::weak_ptr<IOStream> weak = weak_from_this();
    auto expired = [weak, generation] {
        auto self = std::static_pointer_cast<DPConnection>(weak.lock());
        if (self && self->m_approvalGeneration == generation) self->approve();
    };
    if (m_stat->armApproval) {
        m_stat->armApproval(DPTransportStat::kProbationMs, expired);
        return;
    }
    m_approval.expires_after(std::chrono::milliseconds(DPTransportStat::kProbationMs));
    m_approval.async_wait([expired](const boost::system::error_code& ec) {
        if (!ec) expired();
    });
}

void DPConnection::cancelApproval()
{
    ++m_approvalGeneration;
    m_approval.cancel();
}

void DPConnection::approve()
{
    if (m_stat) m_stat->approve(this, m_viaGateway);
}

void DPConnection::lost()
{
    if (m_stat) m_stat->connectionLost(this, m_viaGateway);
}

void DPConnection::reportIOError(uint32_t op, const ASIO::Error& error)
{
    lost();
    MediaClientConnection::reportIOError(op, error);
}

void DPConnection::reportProtocolError(uint32_t op, const ASIO::Error& error)
{
    lost();
    MediaClientConnection::reportProtocolError(op, error);
}

void DPConnection::close()
{
    if (m_stat) m_stat->closed(this);
    cancelApproval();
    MediaClientConnection::close();
}

} // namespace qv
