#pragma once
// DP::Net::P2PListener: the TCP acceptor for other nodes' peer links. The client makes and starts one
// when the session starts with P2P on, announces its port, and stops it when the session stops.
// Each accepted connection gets a fresh protocol from the factory (the P2P protocol in the server
// role). Owned through std::shared_ptr; each pending accept holds it.
// Thread: the session's loop.
#include <boost/asio/ip/tcp.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace ASIO {
class Connection;
} // namespace ASIO

namespace Protocols {
class IProtocol;
} // namespace Protocols

namespace DP::Net {

class SessionImpl;

class P2PListener : public std::enable_shared_from_this<P2PListener> {
public:
    using ProtocolFactory = std::function<Protocols::IProtocol*()>;

    static constexpr uint16_t kDefaultBasePort = 5040;
    static constexpr uint16_t kPortTries = 11;

    // address: the interface to bind; every IPv4 interface unless a test names loopback.
    P2PListener(SessionImpl& session, ProtocolFactory makeProtocol, std::string address = "0.0.0.0");
    P2PListener(const P2PListener&) = delete;
    P2PListener& operator=(const P2PListener&) = delete;
    virtual ~P2PListener();

    // The first port to try from the ZN_DP_P2PPORT text (null: not set); 0: let the system choose.
    static uint16_t basePortFrom(const char* env) noexcept;

    // Opens and binds base, base + 1 ... base + 10, else a port the system chooses (base 0: that at
    // once), listens and accepts. Throws Exception when nothing can be bound or listened on.
    void start(uint16_t basePort);
    // start with the base port of the environment.
    void start();
    // Closes the acceptor; the pending accept ends silently.
    void stop();
    uint16_t localPort() const;

private:
    void accept();
    void iosAccepted(const std::shared_ptr<ASIO::Connection>& connection, const boost::system::error_code& ec);

    SessionImpl& m_session;
    ProtocolFactory m_makeProtocol;
    const std::string m_address;
    boost::asio::ip::tcp::acceptor m_acceptor;
};

} // namespace DP::Net
