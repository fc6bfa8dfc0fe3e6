/*
 * Listens on a TCP port for peer links and gives each accepted socket to a connection with a fresh
 * protocol. start finds a port, binds and listens; after that accept and iosAccepted call each
 * other in turn, so one accept is outstanding at a time. The pending handler holds the listener
 * through a shared pointer, so the acceptor has to be closed with stop before the listener can go
 * away.
 */
#include "DP/Net/P2PListener.h"

#include "DP/Net/SessionImpl.h"

#include "ASIO/Connection.h"
#include "ASIO/EventLoop.h"
#include "Exception.h"
#include "Log/Log.h"
#include "Utils/Format.h"

#include <boost/asio/error.hpp>

#include <cstdlib>

namespace DP::Net {

using boost::asio::ip::tcp;

P2PListener::P2PListener(SessionImpl& session, ProtocolFactory makeProtocol, std::string address)
    : m_session(session),
      m_makeProtocol(std::move(makeProtocol)),
      m_address(std::move(address)),
      m_acceptor(session.loop().ioContext())
{}

P2PListener::~P2PListener()
{
    boost::system::error_code ec;
    m_acceptor.close(ec);
}

uint16_t P2PListener::basePortFrom(const char* env) noexcept
{
    if (!env) return kDefaultBasePort;
    // Port arithmetic is on 16 bits: a larger value keeps its low 16 bits.
    uint16_t v = 0;
    // Reading stops at the first character that is not a digit: "5050x" gives 5050, text without a
    // leading digit gives 0, and 70000 wraps to 4464.
    for (const char* p = env; *p >= '0' && *p <= '9'; ++p) v = static_cast<uint16_t>(v * 10 + (*p - '0'));
    return v;
}

void P2PListener::start()
{
    start(basePortFrom(std::getenv("ZN_DP_P2PPORT")));
}

void P2PListener::start(uint16_t basePort)
{
    boost::system::error_code ec;
    const auto address = boost::asio::ip::make_address_v4(m_address, ec);
    if (ec) throw Exception(Utils::format("Can't open P2P server socket on: %s", ec.message().c_str()));
    m_acceptor.open(tcp::v4(), ec);
    if (ec) throw Exception(Utils::format("Can't open P2P server socket on: %s", ec.message().c_str()));
    bool bound = false;
    if (basePort != 0) {
        // Base 5040 tries 5040 to 5050. The sum wraps at 16 bits, so from 65530 the seventh try is
        // port 0, which leaves the choice to the system.
        for (uint16_t i = 0; i < kPortTries && !bound; ++i) {
            const uint16_t port = static_cast<uint16_t>(basePort + i);
            m_acceptor.bind(tcp::endpoint(address, port), ec);
            if (!ec) {
                bound = true;
            } else if (!ec.message().empty()) {
                LOG_WRN("Failed bind P2P listener on port %i: %s", port, ec.message().c_str());
            } else {
                LOG_PNC("Failed bind P2P listener on port %i: general error", port);
            }
        }
    }
    if (!bound) {
        m_acceptor.bind(tcp::endpoint(address, 0), ec);
        if (ec) throw Exception(Utils::format("Can't open P2P server socket on: %s", ec.message().c_str()));
    }
    m_acceptor.listen(boost::asio::socket_base::max_listen_connections, ec);
    if (ec) throw Exception(Utils::format("Can't open P2P server socket on: %s", ec.message().c_str()));
    accept();
}

void P2PListener::stop()
{
    boost::system::error_code ec;
    m_acceptor.close(ec);
}

uint16_t P2PListener::localPort() const
{
    boost::system::error_code ec;
    // Asks the socket rather than remembering the base port, since the port actually bound may be
    // a later one or the system's choice.
    const tcp::endpoint ep = m_acceptor.local_endpoint(ec);
    return ec ? 0 : ep.port();
}

void P2PListener::accept()
{
    // Throws bad_weak_ptr while the listener is being destroyed.
    std::shared_ptr<P2PListener> self = shared_from_this();
    auto connection =
        std::make_shared<ASIO::Connection>(m_session.loop().ioContext(), m_makeProtocol(), "P2PConnectionS");
    // The handler also holds the connection, whose socket must stay alive until the accept has
    // filled it.
    m_acceptor.async_accept(connection->socket(), [self, connection](const boost::system::error_code& ec) {
        self->iosAccepted(connection, ec);
    });
}

void P2PListener::iosAccepted(const std::shared_ptr<ASIO::Connection>& connection, const boost::system::error_code& ec)
{
    // Closing the acceptor completes the pending accept with this code; returning lets go of the
    // captured listener and ends the chain.
    if (ec == boost::asio::error::operation_aborted) return;
    if (ec) {
        LOG_FLT("Error in P2PListener::iosAccepted #%d - %s", ec.value(), ec.message().c_str());
        return;
    }
    try {
        // remote_endpoint throws when the peer has already gone. The handlers below then close
        // just this connection, and accepting goes on.
        std::string peer = connection->socket().remote_endpoint().address().to_string().substr(0, 64);
        LOG_INF("New P2P client connected to %s: %p from %s:%u", connection->name(),
                static_cast<void*>(connection.get()), peer.c_str(), connection->getRemotePort());
        connection->start();
    } catch (const Exception& e) {
        LOG_FLT("Exception '%s' in TCPAcceptor::onAccept: %s", e.typeName(), e.what());
        connection->close();
    } catch (const std::exception& e) {
        LOG_FLT("Exception 'std::exception' in TCPAcceptor::onAccept: %s", e.what());
        connection->close();
    }
    // Starting the connection may have led to a stop; a closed acceptor gets no further accept.
    if (m_acceptor.is_open()) accept();
}

} // namespace DP::Net
