/*
 * Runs both ends of a real TCP connection on one event loop in one thread of control, so nothing
 * is sent or received unless a test pumps the loop. The server collects incoming bytes in one
 * buffer, from which first the HTTP head and then whole packets are cut. After the upgrade,
 * packets travel bare in both directions, without WebSocket frames. A test usually calls the
 * client, takes the packet with next(), and passes its request id into answer(), which waits for
 * the resulting events.
 */
#pragma once
// A chat session connected to a scripted server on 127.0.0.1 (ephemeral port, same loop): the
// upgrade and the login are answered, so the session is established as user 42 with sub-channel 1
// for user 77; the test then reads the packets the session sends and writes the answers.
#include "ASIO/EventLoop.h"
#include "TestSupport/LogCapture.h"
#include "Records/ZazTestSupport.h"
#include "TestSupport/Pump.h"
#include "UCP/PKT/Ok.h"
#include "ZAZ/Client.h"
#include "ZAZ/ClientConnectInfo.h"
#include "ZAZ/PacketProcessors.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace ZazTest {

using TestSupport::drain;
using TestSupport::pumpUntil;

class Server {
public:
    explicit Server(ASIO::EventLoop& loop)
        : m_loop(loop),
          m_acceptor(loop.ioContext(), boost::asio::ip::tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), 0)),
          m_socket(loop.ioContext())
    {
        // One connection is accepted, and reading starts as soon as it stands.
        m_acceptor.async_accept(m_socket, [this](const boost::system::error_code& ec) {
            if (!ec) readMore();
        });
    }
    // The pending handlers hold this object's address. Closing makes them finish with an error,
    // and draining runs them while the object still exists.
    ~Server()
    {
        boost::system::error_code ec;
        m_socket.close(ec);
        m_acceptor.close(ec);
        drain(m_loop);
    }
    std::string url() const { return "ws://127.0.0.1:" + std::to_string(m_acceptor.local_endpoint().port()) + "/ws"; }
    void write(const Bytes& b)
    {
        // The write finishes later and does not copy the data, so the handler keeps the buffer
        // alive until then.
        auto buf = std::make_shared<Bytes>(b);
        boost::asio::async_write(m_socket, boost::asio::buffer(*buf),
                                 [buf](const boost::system::error_code&, size_t) {});
    }
    void write(const std::string& s) { write(Bytes(s.begin(), s.end())); }
    bool headDone() const
    {
        std::string s(m_in.begin(), m_in.end());
        return s.find("\r\n\r\n") != std::string::npos;
    }
    // Needs headDone() to be true, since the end of the head is not checked here. Bytes after it
    // stay for takePacket().
    void takeHead()
    {
        std::string s(m_in.begin(), m_in.end());
        m_in.erase(m_in.begin(), m_in.begin() + static_cast<long>(s.find("\r\n\r\n") + 4));
    }
    std::optional<Bytes> takePacket()
    {
        // The first u32 is the length of the whole packet, including its 16-byte header. With a
        // length of 64 and 40 bytes received nothing is taken, and the bytes wait for the rest.
        if (m_in.size() < 16) return std::nullopt;
        uint32_t len = 0;
        std::memcpy(&len, m_in.data(), 4);
        if (len < 16 || m_in.size() < len) return std::nullopt;
        Bytes p(m_in.begin(), m_in.begin() + len);
        m_in.erase(m_in.begin(), m_in.begin() + len);
        return p;
    }
    size_t pending() const { return m_in.size(); }

private:
    void readMore()
    {
        // The next read starts only after the chunk has been copied, because all reads share
        // m_chunk.
        m_socket.async_read_some(boost::asio::buffer(m_chunk), [this](const boost::system::error_code& ec, size_t n) {
            if (ec) return;
            m_in.insert(m_in.end(), m_chunk, m_chunk + n);
            readMore();
        });
    }

    ASIO::EventLoop& m_loop;
    boost::asio::ip::tcp::acceptor m_acceptor;
    boost::asio::ip::tcp::socket m_socket;
    uint8_t m_chunk[4096];
    Bytes m_in;
};

inline uint32_t requestIdOf(const Bytes& p)
{
    uint32_t id;
    std::memcpy(&id, p.data() + 12, 4);
    return id;
}

// The packet with its request id zeroed, as hex.
inline std::string withoutId(Bytes p)
{
    std::memset(p.data() + 12, 0, 4);
    return toHex(p);
}

class WiredClient : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both registrations come before the first packet is exchanged.
        UCP::registerPacketFactories();
        ZAZ::registerPacketProcessors();
        listener = new EventListener(events);
        client = makeRef<ZAZ::Client>(loop, listener, std::string("TEST"));
        client->setAllowPlainText(true);
        impl = client->impl();
        ZAZ::ClientConnectInfo info;
        info.url = server->url();
        info.login = "alice";
        info.token = "token";
        client->connect(info);
        ASSERT_TRUE(pumpUntil(loop, [&] { return server->headDone(); }));
        server->takeHead();
        server->write(
            std::string("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n\r\n"));
        Bytes login = next();
        server->write(Wire(1, 0x3, 0, requestIdOf(login)).eU64(4, 42).end().bytes());
        ASSERT_TRUE(pumpUntil(loop, [&] { return impl->state() == ZAZ::Established; }));
        // Left in the buffer, this packet would be taken for the first one of the test.
        next(); // the own status
        server->write(Wire(37, 0, 28).at(16, uint8_t(1)).at(17, uint8_t(1)).at(20, uint64_t(77)).bytes());
        ASSERT_TRUE(pumpUntil(loop, [&] { return impl->uidForChannel(1) == 77; }));
        // Events of the login would otherwise upset tests that compare the whole list.
        events.clear();
    }
    void TearDown() override
    {
        client->disconnect();
        pumpUntil(
            loop, [&] { return impl->state() == ZAZ::Disconnected; }, std::chrono::milliseconds(2000));
        // The server goes while the loop can still run its handlers.
        server.reset();
        client = nullptr;
        drain(loop);
    }
    // The next packet the session sends.
    Bytes next()
    {
        std::optional<Bytes> got;
        EXPECT_TRUE(pumpUntil(loop, [&] { return (got = server->takePacket()).has_value(); }));
        // After a timeout the test has already failed; 16 zero bytes keep reads of the header
        // within bounds.
        return got.value_or(Bytes(16, 0));
    }
    // Writes the answer and runs until n more events arrived.
    void answer(const Bytes& wire, size_t n)
    {
        // Counted before the write, relative to the events already there. With n = 0 there is
        // nothing to wait for.
        const size_t want = events.size() + n;
        server->write(wire);
        EXPECT_TRUE(pumpUntil(loop, [&] { return events.size() >= want; }));
    }
    // The final Ok of a request.
    static Wire ok(uint32_t id, uint32_t channel = 0) { return Wire(1, 0x3 | channel << 24, 0, id); }

    LogCapture log;
    // Declared before the server and the client, which use it, and so destroyed after them.
    ASIO::EventLoop loop{false};
    std::vector<std::string> events;
    std::unique_ptr<Server> server = std::make_unique<Server>(loop);
    EventListener* listener = nullptr;
    RefObj::Ptr<ZAZ::Client> client;
    ZAZ::ClientImpl* impl = nullptr;
};

} // namespace ZazTest
