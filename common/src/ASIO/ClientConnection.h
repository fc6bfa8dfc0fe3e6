#pragma once
// ASIO::ClientConnection: the outgoing TCP connection. Resolves the host, tries one endpoint at a
// time under a per-attempt time-out (at most the first IPv4 and the first IPv6 endpoint unless
// connectWithFlag8), then behaves like Connection. Connects once; failures reach the protocol
// as RESOLVE or CONNECT errors. Thread: its event loop; connect() from the builder of the chain.
#include "ASIO/Connection.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>

#include <memory>

namespace ASIO {

class EventLoop;

class ClientConnection : public Connection {
public:
    enum Options : uint32_t { TryIPv4 = 1, TryIPv6 = 2, NoDelayOnConnect = 4, TryAllEndpoints = 8 };

    ClientConnection(EventLoop& loop, Protocols::IProtocol* protocol, const char* name);
    ClientConnection(boost::asio::io_context& context, Protocols::IProtocol* protocol, const char* name);
    ~ClientConnection() override;

    // Starts the resolve-and-connect sequence; the outcome arrives on the loop. connectTimeoutSec
    // 0 means: use the I/O time-out. Throws when the stream is not new.
    void connect(const std::string& host, uint16_t port, uint32_t connectTimeoutSec);
    // The same, trying every endpoint of each family.
    void connectWithFlag8(const std::string& host, uint16_t port, uint32_t connectTimeoutSec);

    const char* ioOperationName(uint32_t op) override;
    void setNoDelay(bool on) override;
    void close() override;
    virtual void onResolved(const boost::system::error_code& ec,
                            const boost::asio::ip::tcp::resolver::results_type& results);
    virtual void onConnectCompleted(const boost::system::error_code& ec);

    uint32_t options() const noexcept { return m_options; }

private:
    void setupConnectionTimeout();
    void onConnectionTimeout(const boost::system::error_code& ec);
    bool selectEndpoint();
    void tryConnect();
    void dropEndpoints();
    std::shared_ptr<ClientConnection> self();

    boost::asio::ip::tcp::resolver m_resolver;
    boost::asio::steady_timer m_connectTimer;
    std::shared_ptr<boost::asio::ip::tcp::resolver::results_type> m_endpoints;
    std::size_t m_index = 0;
    uint32_t m_connectTimeout = 0;
    uint32_t m_options = TryIPv4 | TryIPv6;
    // Attempts started and not yet completed; a completion for an older attempt is stale.
    uint64_t m_attempt = 0;
};

} // namespace ASIO
