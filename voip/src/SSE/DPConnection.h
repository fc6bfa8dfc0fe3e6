#pragma once
// qv::SSE::DPConnection: the TCP connection of one try of a DP connector, knowing whether it goes
// through the media gateway. The winning one is put on probation with the engine's transport
// statistics: 60 s without an I/O error approve it, an error before punishes (a gateway one
// rewards), a close by the program itself changes nothing. Thread: its loop.
#include "ASIO/ClientConnection.h"
#include "RefObj.h"
#include "SSE/DPTransportStat.h"

#include <boost/asio/steady_timer.hpp>

namespace qv::SSE {

class DPConnection : public ASIO::ClientConnection {
public:
    DPConnection(bool viaGateway, ASIO::EventLoop& loop, Protocols::IProtocol* protocol);
    ~DPConnection() override;

    // Starts (again) the probation of this connection as type (server or system proxy).
    void setTransportStat(RefObj::Ptr<DPTransportStat> stat, uint32_t type);
    bool viaGateway() const noexcept { return m_viaGateway; }

    void reportIOError(uint32_t op, const ASIO::Error& error) override;
    void reportProtocolError(uint32_t op, const ASIO::Error& error) override;
    void close() override;

private:
    void approve();
    void lost();

    const bool m_viaGateway;
    RefObj::Ptr<DPTransportStat> m_stat;
    uint32_t m_type = 0;
    boost::asio::steady_timer m_approval;
};

} // namespace qv::SSE
