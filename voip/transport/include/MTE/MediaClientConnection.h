#pragma once
// qv::MTE::MediaClientConnection: an outgoing TCP connection that, given statistics, counts the
// bytes of every buffer it sends and of every completed read (before the base handling).
// Thread: its event loop, like every connection.
#include "ASIO/ClientConnection.h"
#include "MTE/TCPStats.h"

namespace qv::MTE {

class MediaClientConnection : public ASIO::ClientConnection {
public:
    MediaClientConnection(TCPStats::Ptr stats, ASIO::EventLoop& loop, Protocols::IProtocol* protocol, const char* name);

    void sendBuffer(Utils::IBuffer* buffer) override;
    void onReadComplete(uint8_t* data, const boost::system::error_code& ec, uint32_t bytes) override;

    const TCPStats::Ptr& stats() const noexcept { return m_stats; }

private:
    TCPStats::Ptr m_stats;
};

} // namespace qv::MTE
