#include "ASIO/ClientConnection.h"

#include "ASIO/EventLoop.h"
#include "Exception.h"
#include "Log/Log.h"

#include <boost/asio/connect.hpp>

#include <chrono>
#include <string>

namespace ASIO {

namespace {

void logFailedAttempt(const char* name, const void* connection, const boost::system::error_code& ec)
{
    LOG_WRN("%s[%p] - connection failed width error %i: %s. Try connect to next address ...", name, connection,
            ec.value(), ec.message().c_str());
}

} // namespace

ClientConnection::ClientConnection(EventLoop& loop, Protocols::IProtocol* protocol, const char* name)
    : ClientConnection(loop.ioContext(), protocol, name)
{}

ClientConnection::ClientConnection(boost::asio::io_context& context, Protocols::IProtocol* protocol, const char* name)
    : Connection(context, protocol, name), m_resolver(context), m_connectTimer(context)
{}

ClientConnection::~ClientConnection()
{
    m_endpoints.reset();
    boost::system::error_code ignored;
    m_connectTimer.cancel(ignored);
    m_resolver.cancel();
}

std::shared_ptr<ClientConnection> ClientConnection::self()
{
    return std::static_pointer_cast<ClientConnection>(shared_from_this());
}

void ClientConnection::connect(const std::string& host, uint16_t port, uint32_t connectTimeoutSec)
{
    uint32_t s = state();
    if (s != New) throwExceptionf("%s[%p]::connect() current state is %u", m_name, static_cast<void*>(this), s);
    std::shared_ptr<ClientConnection> me = self();
    setState(Connecting);
    m_connectTimeout = connectTimeoutSec;
    setupConnectionTimeout();
    LOG_DBG("%s[%p] start resolve request for [%s]", m_name, static_cast<void*>(this), host.c_str());
    m_resolver.async_resolve(host, std::to_string(port), boost::asio::ip::resolver_base::address_configured,
                             [me](const boost::system::error_code& ec,
                                  const boost::asio::ip::tcp::resolver::results_type& results) {
                                 me->onResolved(ec, results);
                             });
}

void ClientConnection::connectWithFlag8(const std::string& host, uint16_t port, uint32_t connectTimeoutSec)
{
    if (state() == New) m_options |= TryAllEndpoints;
    connect(host, port, connectTimeoutSec);
}

const char* ClientConnection::ioOperationName(uint32_t op)
{
    if (op == RESOLVE) return "RESOLVE";
    if (op == CONNECT) return "CONNECT";
    return Connection::ioOperationName(op);
}

void ClientConnection::setNoDelay(bool on)
{
    if (on)
        m_options |= NoDelayOnConnect;
    else
        m_options &= ~static_cast<uint32_t>(NoDelayOnConnect);
    uint32_t s = state();
    if (s == Connected || s == Flushing) Connection::setNoDelay(on);
}

void ClientConnection::close()
{
    Connection::close();
    m_resolver.cancel();
    boost::system::error_code ignored;
    m_connectTimer.cancel(ignored);
}

void ClientConnection::setupConnectionTimeout()
{
    boost::system::error_code ignored;
    m_connectTimer.cancel(ignored);
    uint32_t seconds = m_connectTimeout ? m_connectTimeout : getIOTimeOutSec();
    if (seconds == 0) return;
    LOG_IO1("%s[%p] setup connection timeout to %u", m_name, static_cast<void*>(this), seconds);
    m_connectTimer.expires_after(std::chrono::seconds(seconds));
    std::shared_ptr<ClientConnection> me = self();
    m_connectTimer.async_wait([me](const boost::system::error_code& ec) { me->onConnectionTimeout(ec); });
}

void ClientConnection::onResolved(const boost::system::error_code& ec,
                                  const boost::asio::ip::tcp::resolver::results_type& results)
{
    uint32_t s = state();
    if (s != Connecting) {
        boost::system::error_code ignored;
        m_connectTimer.cancel(ignored);
        LOG_DBG("%s[%p]::onResolved() ignored for state %u", m_name, static_cast<void*>(this), s);
        return;
    }
    LOG_DBG("%s[%p]::onResolved() ...", m_name, static_cast<void*>(this));
    if (ec) {
        boost::system::error_code ignored;
        m_connectTimer.cancel(ignored);
        reportIOError(RESOLVE, Error(ec));
        return;
    }
    m_endpoints = std::make_shared<boost::asio::ip::tcp::resolver::results_type>(results);
    m_index = 0;
    if (selectEndpoint()) {
        tryConnect();
        return;
    }
    boost::system::error_code ignored;
    m_connectTimer.cancel(ignored);
    reportIOError(CONNECT, Error("No suitable endpoint found", Error::kGeneric));
}

void ClientConnection::dropEndpoints()
{
    m_endpoints.reset();
    m_index = 0;
}

bool ClientConnection::selectEndpoint()
{
    while (m_endpoints) {
        if (m_index >= m_endpoints->size()) {
            dropEndpoints();
            break;
        }
        auto it = m_endpoints->begin();
        std::advance(it, static_cast<std::ptrdiff_t>(m_index));
        const boost::asio::ip::tcp::endpoint ep = it->endpoint();
        bool v4 = ep.address().is_v4();
        if ((v4 && (m_options & TryIPv4)) || (!v4 && (m_options & TryIPv6))) return true;
        LOG_DBG("%s[%p] skip %s endpoint %s", m_name, static_cast<void*>(this), v4 ? "IPv4" : "IPv6",
                endpointText(ep).c_str());
        if (++m_index >= m_endpoints->size()) dropEndpoints();
    }
    return false;
}

void ClientConnection::tryConnect()
{
    auto it = m_endpoints->begin();
    std::advance(it, static_cast<std::ptrdiff_t>(m_index));
    const boost::asio::ip::tcp::endpoint ep = it->endpoint();
    LOG_DBG("%s[%p]::tryConnect() to %s", m_name, static_cast<void*>(this), endpointText(ep).c_str());
    if (!(m_options & TryAllEndpoints)) m_options &= ~static_cast<uint32_t>(ep.address().is_v4() ? TryIPv4 : TryIPv6);
    setupConnectionTimeout();
    if (!m_socket.is_open()) m_socket.open(ep.protocol());
    std::shared_ptr<ClientConnection> me = self();
    uint64_t attempt = ++m_attempt;
    m_socket.async_connect(ep, [me, attempt](const boost::system::error_code& ec) {
        // NOTE: only the completion of the latest attempt counts.
        if (attempt == me->m_attempt) me->onConnectCompleted(ec);
    });
    if (++m_index >= m_endpoints->size()) dropEndpoints();
}

void ClientConnection::onConnectCompleted(const boost::system::error_code& ec)
{
    // NOTE: a completion that arrives after the stream was closed (a time-out or a close from
    // the owner) is ignored: the failure has been reported already, or nobody wants it.
    if (state() != Connecting) return;
    if (ec) {
        logFailedAttempt(m_name, this, ec);
        if (selectEndpoint()) {
            boost::system::error_code ignored;
            m_socket.close(ignored);
            tryConnect();
            return;
        }
        boost::system::error_code ignored;
        m_connectTimer.cancel(ignored);
        reportIOError(CONNECT, Error(ec));
        return;
    }
    boost::system::error_code lec;
    auto local = m_socket.local_endpoint(lec);
    LOG_DBG("%s[%p] connected from local port %u", m_name, static_cast<void*>(this),
            static_cast<unsigned>(local.port()));
    boost::system::error_code ignored;
    m_connectTimer.cancel(ignored);
    if (m_options & NoDelayOnConnect) Connection::setNoDelay(true);
    try {
        start();
    } catch (const Exception& e) {
        reportIOError(CONNECT, Error(e.message, Error::kGeneric));
    } catch (...) {
        reportIOError(CONNECT, Error("UNKNOWN", Error::kGeneric));
    }
}

void ClientConnection::onConnectionTimeout(const boost::system::error_code& ec)
{
    if (ec == boost::asio::error::operation_aborted) return;
    if (state() != Connecting) return;
    LOG_WRN("%s[%p] - connection timed out. Cancel connection request and look for next endpoint", m_name,
            static_cast<void*>(this));
    m_resolver.cancel();
    boost::system::error_code ignored;
    m_socket.close(ignored);
    if (selectEndpoint()) {
        // The aborted attempt is superseded at once by the next one (its own completion is stale),
        // and is logged as the failed attempt it is.
        logFailedAttempt(m_name, this, boost::asio::error::operation_aborted);
        tryConnect();
        return;
    }
    // NOTE: the aborted attempt's completion is stale now, so CONNECT is reported once.
    ++m_attempt;
    reportIOError(CONNECT, Error("Connection timed out", Error::kGeneric));
}

} // namespace ASIO
