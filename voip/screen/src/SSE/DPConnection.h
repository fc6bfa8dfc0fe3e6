#pragma once
// qv::DPConnection: the TCP connection of one try of a DP connector, counting its bytes in
// the engine's TCP statistics and knowing whether it goes through the media gateway. The winning
// one is put on probation with the engine's transport statistics: 60 s without an I/O error
// approve it, an error before punishes (a gateway one rewards), a close by the program itself
// changes nothing. Thread: its loop.
#include "MTE/MediaClientConnection.h"
#include "RefObj.h"
#include "SSE/DPTransportStat.h"

#include <boost/asio/steady_timer.hpp>

namespace qv {

class DPConnection : public MTE::MediaClientConnection {
public:
    DPConnection(MTE::TCPStats::Ptr stats, bool viaGateway, ASIO::EventLoop& loop, Protocols::IProtocol* protocol);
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
    void cancelApproval();

    const bool m_viaGateway;
    RefObj::Ptr<DPTransportStat> m_stat;
    uint32_t m_type = 0;
    boost::asio::steady_timer m_approval;
    // Counts arms and cancels: an expiry of an earlier arm is stale.
    uint64_t m_approvalGeneration = 0;
};

} // namespace qv
