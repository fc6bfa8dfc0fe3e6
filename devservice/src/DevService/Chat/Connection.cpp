/*
 * Cuts the received byte stream into length-prefixed packets for a handler and writes answers in
 * the order they were sent. At most one read and one write are under way, and each completion
 * starts the next. Their handlers hold a shared pointer to the connection, so it must be owned by
 * one before start(). A read error, close() and abort() all end in finish(), which reports the end
 * once.
 */
#include "DevService/Chat/Connection.h"

#include "UCP/PKT/BasePacket.h"

#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>

#include <cstring>
#include <iostream>

namespace DevService::Chat {

namespace asio = boost::asio;

Connection::Connection(std::shared_ptr<UpgradedStream> up, uint64_t id, uint32_t maxPacket, size_t maxQueueBytes)
    : m_up(std::move(up)),
      m_id(id),
      m_maxPacket(maxPacket),
      m_maxQueueBytes(maxQueueBytes),
      m_idle(m_up->stream.get_executor())
{}

Connection::~Connection() = default;

void Connection::start(PacketHandler onPacket, ClosedHandler onClosed)
{
    m_onPacket = std::move(onPacket);
    m_onClosed = std::move(onClosed);
    // Bytes that arrived together with the upgrade are parsed before the first read; otherwise a
    // packet already here would wait until the client sent more.
    m_inbox = std::move(m_up->leftover);
    // Answers and events are small packets written one after another: no Nagle delay.
    boost::system::error_code ec;
    m_up->stream.lowest_layer().set_option(boost::asio::ip::tcp::no_delay(true), ec);
    parse();
    if (!m_closed) readMore();
}

void Connection::readMore()
{
    if (m_closed || m_reading) return;
    m_reading = true;
    auto self = shared_from_this();
    m_up->stream.async_read_some(asio::buffer(m_chunk), [self](boost::system::error_code ec, size_t n) {
        self->m_reading = false;
        if (ec) return self->finish();
        self->m_idle.touch();
        self->m_inbox.append(self->m_chunk, n);
        self->parse();
        self->readMore();
    });
}

void Connection::parse()
{
    while (!m_closed && m_inbox.size() >= UCP::PKT::BasePacket::kHeaderSize) {
        uint32_t len;
        std::memcpy(&len, m_inbox.data(), 4);
        // The length counts the header too. A smaller value, such as 0, would never consume the
        // inbox and loop for ever; the upper bound limits what is buffered for one packet.
        if (len < UCP::PKT::BasePacket::kHeaderSize || len > m_maxPacket) {
            std::cerr << "devservice: chat connection " << m_id << ": bad packet length " << len << ", dropped\n";
            return abort();
        }
        if (m_inbox.size() < len) return;
        std::string packet = m_inbox.substr(0, len);
        m_inbox.erase(0, len);
        // The packet is copied and taken out of the inbox first. The handler may close the
        // connection, which is why the loop tests m_closed each time round.
        m_onPacket(*this, packet);
    }
}

void Connection::setIdleLimit(std::chrono::milliseconds limit)
{
    // The timer holds only a weak pointer, so it does not keep a finished connection alive.
    m_idle.start(limit, [weak = weak_from_this(), limit] {
        auto self = weak.lock();
        if (!self || self->m_closed) return;
        std::cerr << "devservice: chat connection " << self->m_id << ": nothing received for " << limit.count()
                  << " ms, dropped\n";
        self->abort();
    });
}

void Connection::send(std::string bytes, uint32_t delayMs)
{
    if (m_closed || m_closeAfterWrite) return;
    // The count covers delayed, queued and in-flight bytes, and falls only when a write completes.
    if (m_queuedBytes + bytes.size() > m_maxQueueBytes) {
        std::cerr << "devservice: chat connection " << m_id << ": client does not read (" << m_queuedBytes
                  << " bytes queued), dropped\n";
        return abort();
    }
    m_queuedBytes += bytes.size();
    if (delayMs || !m_delayed.empty()) {
        auto due = std::chrono::steady_clock::now() + std::chrono::milliseconds(delayMs);
        // A packet never overtakes an earlier delayed one: if one is due at 500 ms and another is
        // sent at 100 ms with no delay, the second becomes due at 500 ms too.
        if (!m_delayed.empty() && due < m_delayed.back().first) due = m_delayed.back().first;
        m_delayed.emplace_back(due, std::move(bytes));
        return armDelay();
    }
    m_queue.push_back(std::move(bytes));
    // After the handler that sends: what it sends to this connection leaves in one write.
    if (m_writing || m_writePosted) return;
    m_writePosted = true;
    asio::post(m_up->stream.get_executor(), [self = shared_from_this()] {
        self->m_writePosted = false;
        self->writeNext();
    });
}

void Connection::armDelay()
{
    if (m_delayArmed || m_delayed.empty() || m_closed) return;
    if (!m_delayTimer) m_delayTimer = std::make_unique<asio::steady_timer>(m_up->stream.get_executor());
    m_delayArmed = true;
    // Due times never decrease along the list, so one timer set for the front is enough.
    m_delayTimer->expires_at(m_delayed.front().first);
    auto self = shared_from_this();
    m_delayTimer->async_wait([self](boost::system::error_code) {
        self->m_delayArmed = false;
        const auto now = std::chrono::steady_clock::now();
        while (!self->m_delayed.empty() && self->m_delayed.front().first <= now) {
            self->m_queue.push_back(std::move(self->m_delayed.front().second));
            self->m_delayed.pop_front();
        }
        self->writeNext();
        self->armDelay();
    });
}

void Connection::writeNext()
{
    if (m_writing || m_closed) return;
    if (m_queue.empty()) {
        if (m_closeAfterWrite) {
            // Everything is out: end the TCP stream (the client treats it as the end of the session).
            m_closed = true;
            boost::system::error_code ignored;
            m_up->stream.lowest_layer().shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
            m_up->stream.lowest_layer().close(ignored);
            finish();
        }
        return;
    }
    m_writing = true;
    // Everything queued goes as one write: one TLS record and one send instead of one each.
    if (m_queue.size() == 1) {
        // m_out is a member because async_write needs the bytes to stay in place until it
        // completes.
        m_out = std::move(m_queue.front());
    } else {
        m_out.clear();
        for (const std::string& bytes : m_queue) m_out += bytes;
    }
    m_queue.clear();
    auto self = shared_from_this();
    asio::async_write(m_up->stream, asio::buffer(m_out), [self](boost::system::error_code ec, size_t) {
        self->m_writing = false;
        if (ec) return self->abort();
        self->m_queuedBytes -= self->m_out.size();
        self->m_out.clear();
        self->writeNext();
    });
}

// What is in m_queue still goes out, while later sends are ignored; writeNext() closes the socket
// when the queue is empty.
void Connection::close()
{
    if (m_closed) return;
    m_closeAfterWrite = true;
    writeNext();
}

// Drops unsent data at once. The pending read then completes with an error and calls finish()
// again, which does no harm.
void Connection::abort()
{
    if (!m_closed) {
        m_closed = true;
        boost::system::error_code ignored;
        m_up->stream.lowest_layer().close(ignored);
        if (m_delayTimer) m_delayTimer->cancel();
    }
    finish();
}

void Connection::finish()
{
    m_closed = true;
    m_idle.stop();
    // The exchange empties the handler before calling it, so a repeated or nested finish() finds
    // nothing to call.
    if (auto cb = std::exchange(m_onClosed, nullptr)) cb(*this);
}

} // namespace DevService::Chat
