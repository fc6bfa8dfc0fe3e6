/*
 * Ties a connection's fate to the transport statistics: a timer started by setTransportStat()
 * approves it, while an I/O or protocol error reports it lost before the base class handles the
 * error. Without statistics set, these reports are skipped.
 */
#include "SSE/DPConnection.h"

#include "ASIO/EventLoop.h"
#include "Log/Log.h"

namespace qv::SSE {

DPConnection::DPConnection(bool viaGateway, ASIO::EventLoop& loop, Protocols::IProtocol* protocol)
    : ClientConnection(loop, protocol, "DPConnection"), m_viaGateway(viaGateway), m_approval(loop.ioContext())
{}

DPConnection::~DPConnection()
{
    m_approval.cancel();
}

void DPConnection::setTransportStat(RefObj::Ptr<DPTransportStat> stat, uint32_t type)
{
    m_stat = std::move(stat);
    m_type = type;
    m_stat->assign(this, type);
    // Setting a new expiry cancels a wait still pending; its handler gets an error code and
    // returns, so only the latest probation can approve.
    m_approval.expires_after(std::chrono::milliseconds(DPTransportStat::kProbationMs));
    // A weak reference, so the timer does not keep a dropped connection alive.
    std::weak_ptr<IOStream> weak = weak_from_this();
    m_approval.async_wait([weak](const boost::system::error_code& ec) {
        if (ec) return;
        if (auto self = weak.lock()) static_cast<DPConnection*>(self.get())->approve();
    });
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
    ClientConnection::reportIOError(op, error);
}

void DPConnection::reportProtocolError(uint32_t op, const ASIO::Error& error)
{
    lost();
    ClientConnection::reportProtocolError(op, error);
}

void DPConnection::close()
{
    if (m_stat) m_stat->closed(this);
    m_approval.cancel();
    ClientConnection::close();
}

} // namespace qv::SSE
