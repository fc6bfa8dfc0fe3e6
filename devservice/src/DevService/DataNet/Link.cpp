#include "DevService/DataNet/Link.h"

#include "DP/Packets/StaticPacket.h"

#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>

#include <cstdio>
#include <iostream>
#include <stdexcept>

namespace DevService::DataNet {

namespace asio = boost::asio;
using DP::Packets::BasePacket;

namespace {

std::string format(const char* fmt, uint32_t a, uint32_t b = 0, uint32_t c = 0)
{
    char text[160];
    std::snprintf(text, sizeof text, fmt, a, b, c);
    return text;
}

} // namespace

Link::Link(asio::ip::tcp::socket socket, Factory factory, std::string name, Limits limits)
    : m_socket(std::move(socket)),
      m_timer(m_socket.get_executor()),
      m_receiveIdle(m_socket.get_executor()),
      m_writeIdle(m_socket.get_executor()),
      m_limits(limits),
      m_factory(factory),
      m_name(std::move(name))
{
    boost::system::error_code ec;
    const auto peer = m_socket.remote_endpoint(ec);
    if (!ec && peer.address().is_v4()) m_peerIPv4 = peer.address().to_v4().to_uint();
    m_socket.set_option(asio::ip::tcp::no_delay(true), ec);
}

Link::~Link() = default;

void Link::start(Handler handler, Closed closed)
{
    m_handler = std::move(handler);
    m_closedHandler = std::move(closed);
    std::weak_ptr<Link> weak = shared_from_this();
    m_receiveIdle.start(m_limits.receive, [weak] {
        if (auto self = weak.lock()) self->close("IO Timeout");
    });
    keepAlive();
    readHeader();
}

void Link::keepAlive()
{
    std::weak_ptr<Link> weak = shared_from_this();
    m_writeIdle.start(m_limits.keepAlive, [weak] {
        auto self = weak.lock();
        if (!self || self->m_closed) return;
        if (self->m_out.empty()) self->send(*DP::Packets::StaticPacket::keepAlive());
        self->keepAlive();
    });
}

template <class Buffers, class Done>
void Link::asyncRead(const Buffers& b, Done&& done)
{
    if (m_tls)
        asio::async_read(*m_tls, b, std::forward<Done>(done));
    else
        asio::async_read(m_socket, b, std::forward<Done>(done));
}

template <class Buffers, class Done>
void Link::asyncWrite(const Buffers& b, Done&& done)
{
    if (m_tls)
        asio::async_write(*m_tls, b, std::forward<Done>(done));
    else
        asio::async_write(m_socket, b, std::forward<Done>(done));
}

void Link::readHeader()
{
    if (m_closed) return;
    if (m_tlsPending) {
        // The switch happens between frames: nothing of the TLS session was read as a frame.
        m_tls = std::make_unique<asio::ssl::stream<asio::ip::tcp::socket&>>(m_socket, *m_tlsContext);
        auto self = shared_from_this();
        m_tls->async_handshake(asio::ssl::stream_base::server, [this, self](const boost::system::error_code& ec) {
            if (ec) return close("TLS handshake failed: " + ec.message());
            auto done = std::move(m_tlsPending);
            m_tlsPending = nullptr;
            done();
            readHeader();
        });
        return;
    }
    auto self = shared_from_this();
    asyncRead(asio::buffer(m_header), [this, self](const boost::system::error_code& ec, size_t) {
        if (ec) return close(ec == asio::error::eof ? "connection closed by peer" : ec.message());
        if (m_closed) return;
        m_receiveIdle.touch();
        const uint32_t length = BasePacket::headerLength(m_header);
        const uint32_t type = BasePacket::headerType(m_header);
        if (length < BasePacket::kHeaderSize || length > BasePacket::kFrameLimit)
            return close(format("frame length %u (type 0x%08x) out of range", length, type));
        BasePacket* packet = nullptr;
        try {
            packet = m_factory(type, length - BasePacket::kHeaderSize);
        } catch (const std::exception& e) {
            return close(e.what());
        }
        if (!packet) return close(format("Can't create packet with size %u and type %u (0x%08x)", length, type, type));
        if (packet->size() != length) {
            const uint32_t made = packet->size();
            packet->release();
            return close(format("Size of created packet is %u (type 0x%08x) but requested %u", made, type, length));
        }
        if (length == BasePacket::kHeaderSize) return deliver(packet);
        readBody(packet);
    });
}

void Link::readBody(BasePacket* packet)
{
    auto self = shared_from_this();
    asyncRead(asio::buffer(packet->data() + BasePacket::kHeaderSize, packet->bodySize()),
              [this, self, packet](const boost::system::error_code& ec, size_t) {
                  if (ec) {
                      packet->release();
                      return close(ec == asio::error::eof ? "connection closed by peer" : ec.message());
                  }
                  deliver(packet);
              });
}

void Link::deliver(BasePacket* packet)
{
    std::string error;
    try {
        packet->verifyPacket();
        if (!m_closed && m_handler) m_handler(*this, *packet);
    } catch (const std::exception& e) {
        error = format("packet 0x%04X: ", packet->type()) + e.what();
    }
    packet->release();
    if (!error.empty()) return close(error);
    readHeader();
}

void Link::send(const BasePacket& packet)
{
    sendRaw(std::string(reinterpret_cast<const char*>(packet.data()), packet.size()));
}

void Link::sendAndClose(const BasePacket& packet)
{
    sendRaw(std::string(reinterpret_cast<const char*>(packet.data()), packet.size()), true);
}

void Link::sendRaw(std::string bytes, bool closeAfter)
{
    if (m_closed || m_overflowed) return;
    m_queued += bytes.size();
    if (m_queued > m_limits.queuedBytes) {
        // The sender may still walk the records that closing erases: the link closes in a handler
        // of its own and takes nothing more meanwhile.
        m_overflowed = true;
        asio::post(m_socket.get_executor(), [self = shared_from_this()] { self->close("send queue overflow"); });
        return;
    }
    m_out.push_back({std::move(bytes), std::chrono::steady_clock::now() + m_delay, closeAfter});
    pump();
}

void Link::startTls(asio::ssl::context& ctx, std::function<void()> done)
{
    m_tlsContext = &ctx;
    m_tlsPending = std::move(done);
}

void Link::pump()
{
    if (m_writing || m_closed || m_out.empty()) return;
    auto self = shared_from_this();
    m_writing = true;
    if (m_out.front().due > std::chrono::steady_clock::now()) {
        m_timer.expires_at(m_out.front().due);
        m_timer.async_wait([this, self](const boost::system::error_code&) {
            m_writing = false;
            pump();
        });
        return;
    }
    asyncWrite(asio::buffer(m_out.front().bytes), [this, self](const boost::system::error_code& ec, size_t) {
        m_writing = false;
        if (ec) return close(ec.message());
        m_writeIdle.touch();
        const bool closeAfter = m_out.front().closeAfter;
        m_queued -= m_out.front().bytes.size();
        m_out.pop_front();
        if (closeAfter) return close("closed after send");
        pump();
    });
}

void Link::close(const std::string& reason)
{
    if (m_closed) return;
    m_closed = true;
    std::cerr << "devservice: " << m_name << ": connection ends: " << reason << "\n";
    boost::system::error_code ignored;
    m_timer.cancel();
    m_receiveIdle.stop();
    m_writeIdle.stop();
    m_socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    m_socket.close(ignored);
    auto closed = std::move(m_closedHandler);
    m_closedHandler = nullptr;
    m_handler = nullptr;
    if (closed) closed(*this, reason);
}

} // namespace DevService::DataNet
