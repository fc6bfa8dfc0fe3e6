/*
 * Accepts one client and turns its byte stream into frames by two chained asynchronous reads,
 * header then body, each completion starting the next. One read is outstanding at a time, so both
 * steps can share the header and body buffers. A test runs the io_context, then looks at the flags
 * and the collected frames.
 */
#pragma once
// The server end of one DP client link for tests: accepts one connection on loopback, collects the
// frames the client sends and writes the frames the test gives it. Runs on the test's loop.
#include "DP/Packets/BasePacket.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace DPTest {

class FakeServer {
public:
    struct Frame {
        uint32_t type;
        std::string bytes; // the whole frame
        // Offsets count from the start of the frame, so the payload begins at 8, after the header.
        // In a 12-byte frame u32(8) reads the last four bytes and u32(9) answers 0.
        uint32_t u32(uint32_t off) const
        {
            uint32_t v = 0;
            if (off + 4 <= bytes.size()) std::memcpy(&v, bytes.data() + off, 4);
            return v;
        }
        uint16_t u16(uint32_t off) const
        {
            uint16_t v = 0;
            if (off + 2 <= bytes.size()) std::memcpy(&v, bytes.data() + off, 2);
            return v;
        }
    };

    explicit FakeServer(boost::asio::io_context& ctx)
        : m_acceptor(ctx, boost::asio::ip::tcp::endpoint(boost::asio::ip::address_v4::loopback(), 0)), m_socket(ctx)
    {
        // The handler holds a copy of the shared flag and tests it before touching a member,
        // because it may run after the server is destroyed. Nothing accepts again, so one client
        // is served.
        m_acceptor.async_accept(m_socket, [this, alive = m_alive](const boost::system::error_code& ec) {
            if (!*alive || ec) return;
            accepted = true;
            readHeader();
        });
    }
    ~FakeServer()
    {
        // Completions still queued find the server gone.
        *m_alive = false;
        boost::system::error_code ec;
        m_socket.close(ec);
        m_acceptor.close(ec);
    }

    uint16_t port() const { return m_acceptor.local_endpoint().port(); }

    // Writes the packet's frame and releases the packet.
    void send(DP::Packets::BasePacket* packet)
    {
        // async_write needs its buffer until it completes, so the completion handler holds the
        // copied bytes and the packet can be released at once.
        auto bytes = std::make_shared<std::string>(reinterpret_cast<const char*>(packet->data()), packet->size());
        packet->release();
        boost::asio::async_write(m_socket, boost::asio::buffer(*bytes),
                                 [bytes](const boost::system::error_code&, std::size_t) {});
    }
    bool received(uint32_t type) const { return find(type) != nullptr; }
    // Answers the earliest frame of the type. The pointer is into frames and holds only until
    // another frame is added.
    const Frame* find(uint32_t type) const
    {
        for (const Frame& f : frames)
            if (f.type == type) return &f;
        return nullptr;
    }

    bool accepted = false;
    bool closed = false;
    std::vector<Frame> frames;

private:
    void readHeader()
    {
        boost::asio::async_read(m_socket, boost::asio::buffer(m_header, 8),
                                [this, alive = m_alive](const boost::system::error_code& ec, std::size_t) {
                                    if (!*alive) return;
                                    if (ec) {
                                        closed = true;
                                        return;
                                    }
                                    uint32_t len;
                                    std::memcpy(&len, m_header, 4);
                                    // The length counts the header too: 20 gives a 12-byte body,
                                    // and 8 or less gives an empty one.
                                    m_body.assign(len > 8 ? len - 8 : 0, '\0');
                                    readBody();
                                });
    }
    void readBody()
    {
        boost::asio::async_read(m_socket, boost::asio::buffer(m_body),
                                [this, alive = m_alive](const boost::system::error_code& ec, std::size_t) {
                                    if (!*alive) return;
                                    if (ec) {
                                        closed = true;
                                        return;
                                    }
                                    Frame f;
                                    // The header buffer still belongs to this frame, since the
                                    // next header read starts only after the frame is stored.
                                    std::memcpy(&f.type, m_header + 4, 4);
                                    f.bytes.assign(reinterpret_cast<const char*>(m_header), 8);
                                    f.bytes += m_body;
                                    frames.push_back(std::move(f));
                                    readHeader();
                                });
    }

    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    boost::asio::ip::tcp::acceptor m_acceptor;
    boost::asio::ip::tcp::socket m_socket;
    uint8_t m_header[8] = {};
    std::string m_body;
};

} // namespace DPTest
