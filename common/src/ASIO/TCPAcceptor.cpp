#include "ASIO/TCPAcceptor.h"

#include "ASIO/Connection.h"
#include "ASIO/IConnectionFactory.h"
#include "Exception.h"
#include "Log/Log.h"
#include "Utils/functions.h"

#include <boost/exception/diagnostic_information.hpp>
#include <boost/exception/exception.hpp>

#include <exception>

namespace ASIO {

TCPAcceptor::TCPAcceptor(IConnectionFactory* factory, boost::asio::io_context& context)
    : m_factory(factory),
      m_endpoint(boost::asio::ip::address_v4::any(), 0),
      m_acceptor(context),
      m_retry(makeRef<Timer>(context))
{
    liveCount.fetch_add(1);
}

TCPAcceptor::~TCPAcceptor()
{
    LOG_MA1("TCPAcceptor::~TCPAcceptor(%p)", static_cast<void*>(this));
    if (m_retry) {
        m_retry->stop();
        m_retry = nullptr;
    }
    liveCount.fetch_sub(1);
    boost::system::error_code ignored;
    m_acceptor.close(ignored);
}

void TCPAcceptor::setEndpoint(const char* address, int port)
{
    m_endpoint = boost::asio::ip::tcp::endpoint(boost::asio::ip::make_address(address), static_cast<uint16_t>(port));
}

void TCPAcceptor::open(bool reuseAddress)
{
    try {
        m_acceptor.open(m_endpoint.protocol());
        if (reuseAddress) m_acceptor.set_option(boost::asio::socket_base::reuse_address(true));
        m_acceptor.bind(m_endpoint);
        m_acceptor.listen(boost::asio::socket_base::max_listen_connections);
    } catch (const boost::system::system_error& e) {
        boost::system::error_code ignored;
        m_acceptor.close(ignored);
        throwExceptionf("Can't open TCP socket on %s:%i. %s", m_endpoint.address().to_string().c_str(),
                        static_cast<int>(m_endpoint.port()), e.code().message().c_str());
    }
}

void TCPAcceptor::close()
{
    boost::system::error_code ignored;
    m_acceptor.close(ignored);
    if (m_retry) m_retry->stop();
}

uint16_t TCPAcceptor::localPort() const
{
    boost::system::error_code ec;
    auto ep = m_acceptor.local_endpoint(ec);
    return ec ? 0 : ep.port();
}

void TCPAcceptor::startAccept()
{
    Connection* raw = m_factory->createConnection(nullptr);
    if (!raw) return;
    std::shared_ptr<Connection> connection(raw);
    std::shared_ptr<TCPAcceptor> self = shared_from_this();
    m_acceptor.async_accept(connection->socket(), [self, connection](const boost::system::error_code& ec) {
        self->onAccept(connection, ec);
    });
}

void TCPAcceptor::onAccept(const std::shared_ptr<Connection>& connection, const boost::system::error_code& ec)
{
    // NOTE: after close() even an accept that had already succeeded is dropped: the factory
    // may be gone.
    if (!m_acceptor.is_open()) return;
    if (ec) {
        if (ec == boost::asio::error::operation_aborted) return;
        LOG_FLT("Error in TCPAcceptor::onAccept #%d - %s retry in 500ms", ec.value(), ec.message().c_str());
        if (!m_acceptor.is_open() || !m_retry) return;
        // NOTE: the callback holds a plain pointer; the destructor stops the timer first.
        m_retry->start(retryMs, [this] { startAccept(); });
        return;
    }
    try {
        char address[64] = {};
        Utils::ipv4ToString(address, sizeof address, connection->getRemoteIPv4());
        LOG_INF("New client connected to %s: %p from %s:%u", connection->name(), static_cast<void*>(connection.get()),
                address, static_cast<unsigned>(connection->getRemotePort()));
        m_factory->onNewConnection(connection.get(), nullptr);
    } catch (const Exception& e) {
        LOG_FLT("Exception '%s' in TCPAcceptor::onAccept: %s", e.typeName(), e.what());
    } catch (const boost::exception& e) {
        LOG_FLT("Boost exception in TCPAcceptor::onAccept: %s", boost::diagnostic_information(e).c_str());
    } catch (const std::exception& e) {
        LOG_FLT("Exception in TCPAcceptor::onAccept: %s", e.what());
    } catch (...) {
        LOG_FLT("Unknown exception in TCPAcceptor::onAccept");
    }
    startAccept();
}

} // namespace ASIO
