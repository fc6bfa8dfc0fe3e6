#include "ASIO/Connection.h"

#include "Exception.h"
#include "Log/Log.h"
#include "Protocols/IProtocol.h"
#include "Utils/IBuffer.h"

#include <boost/asio/post.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>
#include <boost/exception/diagnostic_information.hpp>
#include <boost/exception/exception.hpp>

#include <exception>

namespace ASIO {

std::string endpointText(const boost::asio::ip::tcp::endpoint& ep)
{
    const auto a = ep.address();
    std::string s = a.is_v6() ? "[" + a.to_string() + "]" : a.to_string();
    return s + ":" + std::to_string(ep.port());
}

Connection::Connection(boost::asio::io_context& context, Protocols::IProtocol* protocol, const char* name)
    : BaseIOStream(context, name, protocol), m_socket(context)
{
    liveCount.fetch_add(1);
}

Connection::~Connection()
{
    boost::system::error_code ignored;
    if (m_socket.is_open()) m_socket.close(ignored);
    liveCount.fetch_sub(1);
}

void Connection::start()
{
    resetIOTimer();
    armIOTimer(true);
    if (!m_queue.empty()) {
        LOG_IO1("%s[%p] connected start sending pending data now ...", m_name, static_cast<void*>(this));
        startWrite();
    }
    onConnected();
}

std::string Connection::localAddress()
{
    return endpointText(m_socket.local_endpoint());
}

std::string Connection::remoteAddress()
{
    return endpointText(m_socket.remote_endpoint());
}

void Connection::setNoDelay(bool on)
{
    boost::system::error_code ec;
    m_socket.set_option(boost::asio::ip::tcp::no_delay(on), ec);
    if (ec) LOG_FLT("%s::setNoDetaly() - set option fail: %s", m_name, ec.message().c_str());
}

int Connection::setSysSNDBuf(int size)
{
    m_socket.set_option(boost::asio::socket_base::send_buffer_size(size));
    return getSysSNDBuf();
}

int Connection::getSysSNDBuf()
{
    boost::asio::socket_base::send_buffer_size o;
    m_socket.get_option(o);
    return o.value();
}

int Connection::setSysRCVBuf(int size)
{
    m_socket.set_option(boost::asio::socket_base::receive_buffer_size(size));
    return getSysRCVBuf();
}

int Connection::getSysRCVBuf()
{
    boost::asio::socket_base::receive_buffer_size o;
    m_socket.get_option(o);
    return o.value();
}

void Connection::requestData(uint8_t* data, uint32_t size)
{
    std::shared_ptr<IOStream> self = shared_from_this();
    uint32_t c = takeReturnedData(data, size);
    // Where the completion reports from, and how much was already there.
    uint8_t* start = data;
    if (c > 0) {
        LOG_IO2("%s[%p]::requestData re-read %u returned bytes ...", m_name, static_cast<void*>(this), c);
        if (c == size || readMode == ReadSome) {
            boost::asio::post(m_context,
                              [self, this, data, c] { onReadComplete(data, boost::system::error_code(), c); });
            return;
        }
        // An exact read completes with the whole requested area: the returned bytes are already at
        // its start and the socket fills the rest.
        LOG_PNC("Connection::requestData() - untested CASE");
        data += c;
        size -= c;
    }
    if (readMode == ReadExact) {
        boost::asio::async_read(m_socket, boost::asio::buffer(data, size),
                                [self, this, start, c](const boost::system::error_code& ec, std::size_t n) {
                                    onReadComplete(start, ec, static_cast<uint32_t>(n) + (ec ? 0 : c));
                                });
    } else if (size > 0) {
        m_socket.async_read_some(boost::asio::buffer(data, size),
                                 [self, this, data](const boost::system::error_code& ec, std::size_t n) {
                                     onReadComplete(data, ec, static_cast<uint32_t>(n));
                                 });
    } else {
        m_socket.async_wait(boost::asio::ip::tcp::socket::wait_read,
                            [self, this, data](const boost::system::error_code& ec) { onReadComplete(data, ec, 0); });
    }
}

void Connection::onReadComplete(uint8_t* data, const boost::system::error_code& ec, uint32_t bytes)
{
    readIdleTicks = 0;
    if (state() != Connected) return;
    if (ec) {
        reportIOError(READ, Error(ec));
        return;
    }
    try {
        if (onDataReceived(data, bytes) && m_socket.is_open()) requestData(data, bytes);
    } catch (const StreamEndException& e) {
        LOG_INF("%s in %s::onDataReceived - %s", e.typeName(), m_name, e.what());
        Error end(e.message, Error::kGeneric);
        end.orderlyEnd = true;
        reportIOError(READ, end);
    } catch (const Exception& e) {
        LOG_FLT("%s in %s::onDataReceived - %s", e.typeName(), m_name, e.what());
        reportIOError(READ, Error(e.message, Error::kGeneric));
    } catch (const boost::exception& e) {
        std::string text = boost::diagnostic_information(e);
        LOG_FLT("STD::EXCEPTION in %s::onDataReceived - %s", m_name, text.c_str());
        reportIOError(READ, Error(text, Error::kGeneric));
    } catch (const std::exception& e) {
        LOG_FLT("STD::EXCEPTION in %s::onDataReceived - %s", m_name, e.what());
        reportIOError(READ, Error(e.what(), Error::kGeneric));
    } catch (...) {
        LOG_FLT("STD::EXCEPTION in %s::onDataReceived - UNKNOWN", m_name);
        reportIOError(READ, Error("UNKNOWN", Error::kGeneric));
    }
}

void Connection::sendBuffer(Utils::IBuffer* buffer)
{
    if (!buffer) return;
    uint32_t s = state();
    if (s == Connected) {
        if (sendQueueLimit != 0 && m_queue.bytes >= sendQueueLimit) {
            LOG_FLT("%s[%p] send queue overflow (have %u limit %u)", m_name, static_cast<void*>(this), m_queue.bytes,
                    sendQueueLimit);
            buffer->release();
            postClose(true);
            return;
        }
        if (m_queue.push(buffer)) startWrite();
    } else if (s == New || s == Connecting) {
        m_queue.push(buffer);
    } else {
        LOG_WRN("%s[%p]::sendBuffer() ignore data for connection state %u", m_name, static_cast<void*>(this), s);
        buffer->release();
    }
}

bool Connection::startWrite()
{
    if (m_queue.empty()) return false;
    uint32_t flags = m_queue.pumpQueue();
    if (flags & Utils::IBuffer::BUF_NODELAY) setNoDelay(true);
    std::shared_ptr<IOStream> self = shared_from_this();
    boost::asio::async_write(m_socket, m_queue.inFlight(),
                             [self, this](const boost::system::error_code& ec, std::size_t n) {
                                 iosWriteComplete(ec, n);
                             });
    return true;
}

void Connection::iosWriteComplete(const boost::system::error_code& ec, std::size_t)
{
    writeIdleTicks = 0;
    uint32_t s = state();
    if (s != Connected && s != Flushing) return;
    if (ec) {
        reportIOError(WRITE, Error(ec));
        return;
    }
    try {
        uint32_t flags = m_queue.iosWriteComplete();
        if (flags & Utils::IBuffer::BUF_NODELAY) setNoDelay(false);
        if (flags & Utils::IBuffer::BUF_CLOSE_AFTER_SEND)
            close();
        else if (!m_queue.empty())
            startWrite();
        else
            onAllBuffersWriten();
    } catch (const Exception& e) {
        LOG_FLT("%s in %s::iosWriteComplete - %s", e.typeName(), m_name, e.what());
        reportIOError(WRITE, Error(e.message, Error::kGeneric));
    } catch (const boost::exception& e) {
        std::string text = boost::diagnostic_information(e);
        LOG_FLT("BOOST::EXCEPTION in %s::iosWriteComplete - %s", m_name, text.c_str());
        reportIOError(WRITE, Error(text, Error::kGeneric));
    } catch (const std::exception& e) {
        LOG_FLT("STD::EXCEPTION in %s::iosWriteComplete - %s", m_name, e.what());
        reportIOError(WRITE, Error(e.what(), Error::kGeneric));
    } catch (...) {
        LOG_FLT("STD::EXCEPTION in %s::iosWriteComplete - UNKNOWN", m_name);
        reportIOError(WRITE, Error("UNKNOWN", Error::kGeneric));
    }
}

void Connection::close()
{
    if (m_socket.is_open()) {
        boost::system::error_code ec;
        m_socket.close(ec);
        if (ec) LOG_PNC("%s[%p]::close - %s", m_name, static_cast<void*>(this), ec.message().c_str());
    }
    BaseIOStream::close();
}

uint32_t Connection::getLocalIPv4()
{
    return m_socket.local_endpoint().address().to_v4().to_uint();
}

bool Connection::isLocalIPv6()
{
    return !m_socket.local_endpoint().address().is_v4();
}

uint16_t Connection::getLocalPort()
{
    return m_socket.local_endpoint().port();
}

uint32_t Connection::getRemoteIPv4()
{
    return m_socket.remote_endpoint().address().to_v4().to_uint();
}

std::array<uint8_t, 16> Connection::getRemoteIPv6()
{
    auto b = m_socket.remote_endpoint().address().to_v6().to_bytes();
    std::array<uint8_t, 16> out{};
    std::copy(b.begin(), b.end(), out.begin());
    return out;
}

uint16_t Connection::getRemotePort()
{
    return m_socket.remote_endpoint().port();
}

} // namespace ASIO
