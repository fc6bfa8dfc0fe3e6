#pragma once
// ASIO::TCPAcceptor: a listening TCP socket. Takes a fresh connection from its factory for each
// client, accepts into it and hands it back; a failed accept is retried after 500 ms. Owned
// through std::shared_ptr; a pending accept holds it. Thread: its loop; close() there too.
#include "ASIO/Timer.h"

#include <boost/asio/ip/tcp.hpp>

#include <atomic>
#include <memory>

namespace ASIO {

class Connection;
class IConnectionFactory;

class TCPAcceptor : public std::enable_shared_from_this<TCPAcceptor> {
public:
    TCPAcceptor(IConnectionFactory* factory, boost::asio::io_context& context);
    TCPAcceptor(const TCPAcceptor&) = delete;
    TCPAcceptor& operator=(const TCPAcceptor&) = delete;
    virtual ~TCPAcceptor();

    // IPv4 dotted or IPv6 text; throws boost::system::system_error for anything else.
    void setEndpoint(const char* address, int port);
    // Opens, binds and listens; throws Exception "Can't open TCP socket on %s:%i. %s".
    void open(bool reuseAddress);
    // Begins one accept; afterwards the acceptor keeps itself accepting.
    void startAccept();
    void onAccept(const std::shared_ptr<Connection>& connection, const boost::system::error_code& ec);
    // Closes the listening socket; the pending accept completes cancelled and the cycle ends.
    void close();

    // The bound port (useful after binding port 0).
    uint16_t localPort() const;
    const boost::asio::ip::tcp::endpoint& endpoint() const noexcept { return m_endpoint; }

    // Accept retry delay; tests may shorten it.
    uint32_t retryMs = 500;

    // Live acceptors of the process (memstat).
    static inline std::atomic<int32_t> liveCount{0};

private:
    IConnectionFactory* m_factory;
    boost::asio::ip::tcp::endpoint m_endpoint;
    boost::asio::ip::tcp::acceptor m_acceptor;
    Timer::Ptr m_retry;
};

using TCPAcceptorPtr = std::shared_ptr<TCPAcceptor>;

} // namespace ASIO
