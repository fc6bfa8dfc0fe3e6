// Our WebSocket client, XFL session and WS2SIP messages against a Boost.Beast server on loopback.
#include "Protocols/WEBSocket.h"

#include "ASIO/ClientConnection.h"
#include "ASIO/EventLoop.h"
#include "BeastServer.h"
#include "SSL/SSLEngine.h"
#include "SSL/WinSSLTransport.h"
#include "TestSupport/Pump.h"
#include "TlsFiles.h"
#include "WS2SIP/FrameParserListener.h"
#include "WS2SIP/FrameWriter.h"
#include "WS2SIP/Session.h"
#include "XFL/WSProtocol.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace {

using TestSupport::pumpUntil;

// What one client saw. frames holds opcode and payload in order of arrival, control frames
// included: a ping from the peer is stored as {9, payload}.
struct Counters {
    int opened = 0;
    int disconnected = 0;
    int errors = 0;
    std::vector<std::pair<uint32_t, std::string>> frames;
};

class ClientSocket : public Protocols::WEBSocket {
public:
    ClientSocket(Counters& c, std::string host) : WEBSocket(2048, 0x100000), c(c), host(std::move(host))
    {
        userAgent = "TallikTest/1.0";
    }
    void onConnected(ASIO::IOStream* stream) override
    {
        WEBSocket::onConnected(stream);
        sendHandshake("/echo", host);
    }
    void onOpen() override { ++c.opened; }
    void onFrameData(uint32_t op, const uint8_t* data, uint32_t size) override
    {
        c.frames.emplace_back(op, std::string(reinterpret_cast<const char*>(data), size));
    }
    // Empty frames come by a callback of their own. They are stored with an empty string, so a
    // zero-length text message compares equal to the {1, ""} that was sent.
    void onEmptyFrame(uint32_t op) override { c.frames.emplace_back(op, std::string()); }
    void onIOError(ASIO::IOStream* s, uint32_t op, const ASIO::Error& e) override
    {
        ++c.errors;
        WEBSocket::onIOError(s, op, e);
    }
    void onDisconnected(ASIO::IOStream*) override { ++c.disconnected; }

    Counters& c;
    std::string host;
};

class WebSocketBeast : public ::testing::Test {
protected:
    void connect(wsit::BeastServer& server, bool tls = false)
    {
        // TLS uses the name localhost, which the test certificate carries, while the TCP
        // connection below still goes to 127.0.0.1.
        host = (tls ? "localhost:" : "127.0.0.1:") + std::to_string(server.port());
        ws = new ClientSocket(c, host);
        Protocols::IProtocol* bottom = ws;
        if (tls) bottom = new WinSSLTransport(SSLEngine::instance(), loop, ws, "localhost");
        conn = std::make_shared<ASIO::ClientConnection>(loop, bottom, "ClientConnection");
        // Read before connecting, so the wait below sees this connection's upgrade and not an
        // earlier one.
        const int before = server.accepted.load();
        conn->connect("127.0.0.1", server.port(), 5);
        // Until the server's side is open too: before that it would write frames as a client
        // (masked), which this client must refuse.
        ASSERT_TRUE(pumpUntil(loop, [&] {
            // A disconnect also ends the wait, so a link that breaks early fails on the check of
            // opened and not by timeout.
            return (c.opened == 1 && server.accepted.load() > before) || c.disconnected > 0;
        }));
        ASSERT_EQ(c.opened, 1);
    }
    void TearDown() override
    {
        // conn is empty in tests that build their own connection. The poll gives handlers left by
        // close() a chance to run while c and loop still exist.
        if (conn) {
            conn->close();
            loop.poll(true);
        }
    }

    // loop and c come before conn, so they are destroyed after it: the connection was built on
    // loop and its socket writes to c.
    ASIO::EventLoop loop{false};
    Counters c;
    std::string host;
    ClientSocket* ws = nullptr;
    std::shared_ptr<ASIO::ClientConnection> conn;
};

std::string pattern(size_t n, char base)
{
    std::string s(n, '\0');
    // The letters repeat after 26 bytes: position 27 with base 'a' gives 'b'. Neighbouring bytes
    // differ, so a shift by one shows in a comparison, and the letters are ASCII, so the string is
    // valid as a text message.
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>(base + i % 26);
    return s;
}

} // namespace

TEST_F(WebSocketBeast, UpgradeAndEchoOfEveryLengthForm)
{
    wsit::BeastServer server;
    connect(server);
    EXPECT_EQ(server.lastUserAgent(), "TallikTest/1.0");
    std::vector<std::pair<uint32_t, std::string>> sent;
    // The client's frames hit the edges of the three length forms: 0 and 125 fit the 7-bit field,
    // 126 and 65535 use the 16-bit one, 65536 needs the 64-bit one. Each size goes out as text in
    // small letters and as binary in capitals, so a mix-up of the two shows.
    for (size_t n : {size_t(0), size_t(125), size_t(126), size_t(65535), size_t(65536)}) {
        sent.emplace_back(1, pattern(n, 'a'));
        sent.emplace_back(2, pattern(n, 'A'));
    }
    // All ten messages are sent without waiting. The echoes come back in the same order because
    // the server queues its replies, so the two lists can be compared directly.
    for (auto& [op, text] : sent) ws->sendFrame(true, op, text.data(), static_cast<uint32_t>(text.size()));
    ASSERT_TRUE(pumpUntil(loop, [&] { return c.frames.size() == sent.size() || c.disconnected; }));
    EXPECT_TRUE(c.frames == sent) << c.frames.size();
    EXPECT_EQ(c.errors, 0);
}

TEST_F(WebSocketBeast, OverTLSEchoPingAndClose)
{
    const wsit::TlsFiles& files = wsit::tlsFiles();
    ASSERT_TRUE(files.ok());
    // Trust must be in place before connect(), since the certificate chain ends in a CA made for
    // this run.
    ASSERT_TRUE(SSLEngine::instance()->addTrustedCAFile(files.caCert));
    wsit::BeastServer server({}, files.chain, files.key);
    connect(server, true);
    std::vector<std::pair<uint32_t, std::string>> sent;
    for (size_t n : {size_t(125), size_t(126), size_t(65535), size_t(65536)}) sent.emplace_back(2, pattern(n, 'a'));
    for (auto& [op, text] : sent) ws->sendFrame(true, op, text.data(), static_cast<uint32_t>(text.size()));
    ASSERT_TRUE(pumpUntil(loop, [&] { return c.frames.size() == sent.size() || c.disconnected; }));
    EXPECT_TRUE(c.frames == sent) << c.frames.size();

    // expectedPong belongs to the server thread, so it is set there by a posted handler, queued
    // ahead of the ping.
    server.post([&] { server.expectedPong = "tls"; });
    server.withLast([](wsit::BeastConn& conn) { conn.ping("tls"); });
    ASSERT_TRUE(pumpUntil(loop, [&] { return server.pongs.load() > 0 || c.disconnected; }));
    EXPECT_EQ(server.pongPayloadOk.load(), 1);

    ws->close(nullptr);
    ASSERT_TRUE(pumpUntil(loop, [&] { return c.disconnected > 0; }));
    EXPECT_TRUE(ws->flags & Protocols::WEBSocket::CloseReceived);
    // The server counts the close on its own thread, so this needs a wait of its own after the
    // client has seen the end.
    EXPECT_TRUE(pumpUntil(loop, [&] { return server.closesReceived.load() > 0; }));
}

TEST_F(WebSocketBeast, FragmentedMessagesFromPeerReassembled)
{
    wsit::BeastServer server([](wsit::BeastConn& conn, const std::string& msg, bool binary) {
        conn.fragmentAt(1000);
        conn.send(msg, binary);
    });
    connect(server);
    std::string big = pattern(20000, 'a');
    ws->sendFrame(true, 1, big.data(), static_cast<uint32_t>(big.size()));
    ASSERT_TRUE(pumpUntil(loop, [&] { return !c.frames.empty() || c.disconnected; }));
    // One entry means the pieces were joined before delivery. Its opcode is that of the first
    // frame, as continuation frames carry opcode 0.
    ASSERT_EQ(c.frames.size(), 1u);
    EXPECT_EQ(c.frames[0].first, 1u);
    EXPECT_TRUE(c.frames[0].second == big) << c.frames[0].second.size();
}

TEST_F(WebSocketBeast, PeerPingAnsweredWithPong)
{
    wsit::BeastServer server;
    connect(server);
    server.post([&] { server.expectedPong = "are you there"; });
    server.withLast([](wsit::BeastConn& conn) { conn.ping("are you there"); });
    ASSERT_TRUE(pumpUntil(loop, [&] { return server.pongs.load() > 0 || c.disconnected; }));
    EXPECT_EQ(server.pongPayloadOk.load(), 1);
    ASSERT_FALSE(c.frames.empty());
    EXPECT_EQ(c.frames[0], (std::pair<uint32_t, std::string>{9, "are you there"}));
}

TEST_F(WebSocketBeast, OwnPingGetsPeersPong)
{
    wsit::BeastServer server;
    connect(server);
    // Beast answers a ping by itself while a read is pending, so the server needs no handler for
    // this; the pong, opcode 10, must bring back the same payload.
    ws->sendFrame(true, 9, "p1", 2);
    ASSERT_TRUE(pumpUntil(loop, [&] { return !c.frames.empty() || c.disconnected; }));
    EXPECT_EQ(c.frames[0], (std::pair<uint32_t, std::string>{10, "p1"}));
}

TEST_F(WebSocketBeast, PeerCloseAnsweredAndStreamClosed)
{
    wsit::BeastServer server([](wsit::BeastConn& conn, const std::string& msg, bool) {
        // Called from within the handler, so that the server's read loop stops and async_close
        // takes over the reading.
        if (msg == "bye") conn.close(1000);
    });
    connect(server);
    ws->sendFrame(true, 1, "bye", 3);
    ASSERT_TRUE(pumpUntil(loop, [&] { return c.disconnected > 0; }));
    EXPECT_TRUE(ws->flags & Protocols::WEBSocket::CloseReceived);
    ASSERT_FALSE(c.frames.empty());
    EXPECT_EQ(c.frames.back().first, 8u);
    // The status code is big-endian: 0x03E8 = 3 * 256 + 232 = 1000.
    EXPECT_EQ(c.frames.back().second, std::string("\x03\xE8", 2));
    EXPECT_EQ(c.errors, 0);
    EXPECT_TRUE(pumpUntil(loop, [&] { return server.closesCompleted.load() > 0; }));
}

TEST_F(WebSocketBeast, OwnCloseCompletesHandshake)
{
    wsit::BeastServer server;
    connect(server);
    ws->close(nullptr);
    ASSERT_TRUE(pumpUntil(loop, [&] { return c.disconnected > 0; }));
    EXPECT_EQ(ws->connState, Protocols::WEBSocket::Closed);
    // Shows that the server's close frame was read before the stream ended.
    EXPECT_TRUE(ws->flags & Protocols::WEBSocket::CloseReceived);
    EXPECT_TRUE(pumpUntil(loop, [&] { return server.closesReceived.load() > 0; }));
}

TEST_F(WebSocketBeast, ServerSideWebSocketWithBeastClient)
{
    // Beast as the client, our WEBSocket as the server behind a plain acceptor.
    namespace net = boost::asio;
    net::ip::tcp::acceptor acceptor(loop.ioContext(), {net::ip::make_address("127.0.0.1"), 0});
    uint16_t port = acceptor.local_endpoint().port();

    struct Server : Protocols::WEBSocket {
        Server() : WEBSocket(2048, 0x100000) {}
        void onFrameData(uint32_t op, const uint8_t* data, uint32_t size) override
        {
            sendFrame(true, op, data, size); // echo, unmasked
        }
    };
    auto* proto = new Server();
    auto serverConn = std::make_shared<ASIO::Connection>(loop.ioContext(), proto, "Connection");
    bool accepted = false;
    acceptor.async_accept(serverConn->socket(), [&](const boost::system::error_code& ec) {
        accepted = !ec;
        if (accepted) serverConn->start();
    });

    std::string reply;
    // The client uses blocking calls, so it has its own thread and io_context while this thread
    // pumps the server side. reply needs no lock, because it is read only after join().
    std::thread client([&] {
        try {
            net::io_context io;
            wsit::websocket::stream<net::ip::tcp::socket> bws(io);
            bws.next_layer().connect({net::ip::make_address("127.0.0.1"), port});
            bws.handshake("127.0.0.1", "/");
            // The echo goes back in one sendFrame call, and 70000 is above 65535, so its header
            // needs the 64-bit length.
            std::string msg = pattern(70000, 'A');
            bws.write(net::buffer(msg));
            wsit::beast::flat_buffer b;
            bws.read(b);
            reply = wsit::beast::buffers_to_string(b.data());
            bws.close(wsit::websocket::close_code::normal);
        } catch (const std::exception& e) {
            // An exception leaving the thread function would end the process, so it becomes the
            // reply and shows up in the comparison below.
            reply = std::string("client failed: ") + e.what();
        }
    });
    bool done = pumpUntil(loop, [&] { return serverConn->state() == ASIO::IOStream::Closed; });
    serverConn->close(); // unblocks the client if the exchange stalled
    client.join();
    EXPECT_TRUE(done);
    EXPECT_TRUE(accepted);
    EXPECT_TRUE(reply == pattern(70000, 'A')) << reply.substr(0, 80);
    loop.poll(true);
}

TEST_F(WebSocketBeast, FrameLengthOfTheReadSentinelFailsTheConnection)
{
    // A raw peer on the test's loop: a valid 101, then a frame header whose 64-bit length is
    // 0x00000000FFFFFFFF, and the connection stays open. The client must fail, not wait.
    namespace net = boost::asio;
    net::ip::tcp::acceptor acceptor(loop.ioContext(), {net::ip::make_address("127.0.0.1"), 0});
    net::ip::tcp::socket peer(loop.ioContext());
    net::streambuf request;
    std::string reply;
    acceptor.async_accept(peer, [&](const boost::system::error_code& ec) {
        if (ec) return;
        net::async_read_until(peer, request, "\r\n\r\n", [&](const boost::system::error_code& ec2, size_t) {
            if (ec2) return;
            std::string head(net::buffers_begin(request.data()), net::buffers_end(request.data()));
            std::smatch key;
            // The accept value must be computed from the client's own key; with a wrong one the
            // upgrade would fail and the frame would never be looked at.
            if (!std::regex_search(head, key, std::regex("Sec-WebSocket-Key: (\\S+)"))) return;
            // The length 10 is given because the frame header contains zero bytes, at which a
            // plain C string would end. 0x82 is a final binary frame; 0x7F, which is 127 without
            // the mask bit, announces a 64-bit length in the next eight bytes.
            reply = "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                    "Sec-WebSocket-Accept: " +
                    Protocols::WEBSocket::acceptValue(key[1].str()) + "\r\n\r\n" +
                    std::string("\x82\x7F\x00\x00\x00\x00\xFF\xFF\xFF\xFF", 10);
            net::async_write(peer, net::buffer(reply), [](const boost::system::error_code&, size_t) {});
        });
    });
    uint16_t port = acceptor.local_endpoint().port();
    ws = new ClientSocket(c, "127.0.0.1:" + std::to_string(port));
    conn = std::make_shared<ASIO::ClientConnection>(loop, ws, "ClientConnection");
    conn->connect("127.0.0.1", port, 5);
    ASSERT_TRUE(pumpUntil(
        loop, [&] { return c.errors > 0 || c.disconnected > 0; }, std::chrono::seconds(10)));
    EXPECT_EQ(c.opened, 1);
    EXPECT_EQ(c.errors, 1);
    EXPECT_TRUE(c.frames.empty());
}

namespace {

// A raw peer on the test's loop: answers the upgrade with a valid 101 (and extra header lines),
// writes the given bytes, then reads what the client sends until the client closes.
class RawPeer {
public:
    RawPeer(ASIO::EventLoop& loop, std::string extraHeaders, std::string frames)
        : m_acceptor(loop.ioContext(), {boost::asio::ip::make_address("127.0.0.1"), 0}),
          m_peer(loop.ioContext()),
          m_extra(std::move(extraHeaders)),
          m_frames(std::move(frames))
    {
        namespace net = boost::asio;
        m_acceptor.async_accept(m_peer, [this](const boost::system::error_code& ec) {
            if (ec) return;
            // async_read_until may read past the blank line. n counts the bytes up to its end, so
            // only those are treated as the request and the rest stays in m_in for readToEnd.
            net::async_read_until(m_peer, m_in, "\r\n\r\n", [this](const boost::system::error_code& ec2, size_t n) {
                if (ec2) return;
                std::string head(net::buffers_begin(m_in.data()), net::buffers_begin(m_in.data()) + n);
                m_in.consume(n);
                std::smatch key;
                if (!std::regex_search(head, key, std::regex("Sec-WebSocket-Key: (\\S+)"))) return;
                // m_extra stands before the blank line, so each header in it must bring its own
                // line end. m_frames follows in the same write, so the client may find frames in
                // the same read as the 101. m_out is a member because the write outlives this
                // handler.
                m_out = "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                        "Sec-WebSocket-Accept: " +
                        Protocols::WEBSocket::acceptValue(key[1].str()) + "\r\n" + m_extra + "\r\n" + m_frames;
                net::async_write(m_peer, net::buffer(m_out), [](const boost::system::error_code&, size_t) {});
                readToEnd();
            });
        });
    }

    uint16_t port() const { return m_acceptor.local_endpoint().port(); }

    // The client's frames, unmasked: opcode and payload.
    std::vector<std::pair<uint32_t, std::string>> clientFrames() const
    {
        std::vector<std::pair<uint32_t, std::string>> out;
        size_t i = 0;
        // Six bytes is the smallest client frame: two of header and four of mask key. An answer
        // with close code 1002 takes 8 bytes, 6 plus a payload of 2, so i moves on by 8.
        while (i + 6 <= received.size()) {
            const auto b0 = static_cast<uint8_t>(received[i]);
            const auto b1 = static_cast<uint8_t>(received[i + 1]);
            const size_t n = b1 & 0x7F; // the client's control frames here are short
            // Stops at an unmasked frame, a longer length form or an incomplete payload; the
            // frames before it are still returned.
            if (!(b1 & 0x80) || n > 125 || i + 6 + n > received.size()) break;
            std::string payload = received.substr(i + 6, n);
            // Payload byte k is combined with key byte k mod 4, the key being at i + 2 to i + 5.
            // Applying XOR a second time undoes the client's masking.
            for (size_t k = 0; k < n; ++k) payload[k] = static_cast<char>(payload[k] ^ received[i + 2 + (k & 3)]);
            out.emplace_back(b0 & 0x0F, payload);
            i += 6 + n;
        }
        return out;
    }

    std::string received; // after the upgrade request
    bool ended = false;   // the client closed the connection

private:
    void readToEnd()
    {
        namespace net = boost::asio;
        net::async_read(m_peer, m_in, net::transfer_at_least(1), [this](const boost::system::error_code& ec, size_t) {
            // Taken over before the error check, so bytes that stayed in m_in from the upgrade
            // read are kept even if the stream ends at once.
            received.append(net::buffers_begin(m_in.data()), net::buffers_end(m_in.data()));
            m_in.consume(m_in.size());
            if (ec) {
                ended = true;
                return;
            }
            readToEnd();
        });
    }

    boost::asio::ip::tcp::acceptor m_acceptor;
    boost::asio::ip::tcp::socket m_peer;
    boost::asio::streambuf m_in;
    std::string m_extra;
    std::string m_frames;
    std::string m_out;
};

std::string wire(std::initializer_list<int> list)
{
    std::string s;
    for (int b : list) s += static_cast<char>(b);
    return s;
}

} // namespace

TEST_F(WebSocketBeast, HostilePeerFramesFailTheConnection)
{
    const std::string bye = wire({0x88, 0x02, 0x03, 0xE8}); // the peer's close, 1000
    // 0x7E = 126 says that a 16-bit length follows, here 0x007E = 126, one byte more than a
    // control frame may carry.
    const std::string longPing = wire({0x89, 0x7E, 0x00, 0x7E}) + std::string(126, 'p');
    struct Case {
        const char* name;
        std::string extraHeaders;
        std::string frames;
        int closeCode; // sent by the client: 1002, 1007; 0 an empty close (no failure); -1 none
        std::vector<std::pair<uint32_t, std::string>> delivered;
    };
    // In the first byte of a frame 0x80 marks the last fragment, 0x40, 0x20 and 0x10 are RSV1 to
    // RSV3, and the low four bits are the opcode: 0x99 is a final ping with RSV3 set. The two
    // cases with a character over two fragments differ in its second byte: C3 28 is not UTF-8, C3
    // A9 is, so the check must carry its state across frames. A bad byte in a first fragment must
    // fail at once, as no further frame comes.
    const Case cases[] = {
        {"text that is not UTF-8", "", wire({0x81, 0x02, 0xC3, 0x28}), 1007, {}},
        {"a surrogate in text", "", wire({0x81, 0x03, 0xED, 0xA0, 0x80}), 1007, {}},
        {"text ending inside a character", "", wire({0x81, 0x01, 0xC3}), 1007, {}},
        {"bad byte in a first fragment, no more follow", "", wire({0x01, 0x02, 'a', 0xFF}), 1007, {}},
        {"a character broken across fragments", "", wire({0x01, 0x01, 0xC3, 0x80, 0x01, 0x28}), 1007, {}},
        {"a character split across fragments",
         "",
         wire({0x01, 0x01, 0xC3, 0x80, 0x01, 0xA9}) + bye,
         0,
         {{1, "\xC3\xA9"}, {8, "\x03\xE8"}}},
        {"RSV1 without an extension", "", wire({0xC1, 0x01, 'a'}), 1002, {}},
        {"RSV2", "", wire({0xA2, 0x01, 'a'}), 1002, {}},
        {"RSV3 on a ping", "", wire({0x99, 0x00}), 1002, {}},
        {"reserved data opcode", "", wire({0x83, 0x00}), 1002, {}},
        {"reserved control opcode", "", wire({0x8B, 0x01, 'x'}), 1002, {}},
        {"fragmented ping", "", wire({0x09, 0x01, 'p'}), 1002, {}},
        {"control payload over 125", "", longPing, 1002, {}},
        {"masked frame from the server", "", wire({0x81, 0x81, 1, 2, 3, 4, 'a' ^ 1}), 1002, {}},
        {"one-byte close payload", "", wire({0x88, 0x01, 0x03}), 1002, {}},
        {"close reason not UTF-8", "", wire({0x88, 0x04, 0x03, 0xE8, 0xC0, 0xAF}), 1007, {}},
        {"continuation without a message", "", wire({0x80, 0x01, 'a'}), 1002, {}},
        {"new message inside a fragmented one", "", wire({0x01, 0x01, 'a', 0x81, 0x01, 'b'}), 1002, {}},
        {"valid frames before the fault are kept",
         "",
         wire({0x82, 0x01, 'b', 0x81, 0x01, 'c', 0xC2, 0x00}),
         1002,
         {{2, "b"}, {1, "c"}}},
        {"unrequested permessage-deflate",
         "Sec-WebSocket-Extensions: permessage-deflate\r\n",
         wire({0x81, 0x01, 'a'}),
         -1,
         {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Counters counters;
        RawPeer peer(loop, k.extraHeaders, k.frames);
        auto* client = new ClientSocket(counters, "127.0.0.1:" + std::to_string(peer.port()));
        auto connection = std::make_shared<ASIO::ClientConnection>(loop, client, "ClientConnection");
        connection->connect("127.0.0.1", peer.port(), 5);
        // Waits for both ends: peer.ended means received is complete, and the client's own
        // callback may come earlier or later.
        ASSERT_TRUE(pumpUntil(loop, [&] { return peer.ended && (counters.disconnected > 0 || counters.errors > 0); }));
        // -1 is the refused upgrade: onOpen never comes and the failure is reported as an I/O
        // error. A bad frame after the upgrade is expected to end in a disconnect with no error.
        EXPECT_EQ(counters.opened, k.closeCode == -1 ? 0 : 1);
        EXPECT_EQ(counters.errors, k.closeCode == -1 ? 1 : 0);
        EXPECT_EQ(counters.frames, k.delivered);
        const auto sent = peer.clientFrames();
        if (k.closeCode == -1) {
            EXPECT_TRUE(peer.received.empty());
        } else {
            ASSERT_EQ(sent.size(), 1u) << peer.received.size();
            EXPECT_EQ(sent[0].first, 8u);
            std::string expected;
            // 1002 = 0x03EA gives the bytes 03 EA, and 1007 gives 03 EF. For 0 the expected
            // payload stays empty, even though the peer's close carried 1000.
            if (k.closeCode != 0)
                expected = {static_cast<char>(k.closeCode >> 8), static_cast<char>(k.closeCode & 0xFF)};
            EXPECT_EQ(sent[0].second, expected);
        }
        // Handlers may still refer to counters and peer, which go out of scope with this pass, so
        // the loop is polled first.
        connection->close();
        loop.poll(true);
    }
}

namespace {

// The signalling side of the test: counts what the peer tells us.
class Engine : public WS2SIP::FrameParserListener {
public:
    void onHello(const WS2SIP::Hello&, WS2SIP::Session&) override {}
    void onWelcome(const WS2SIP::Welcome& w) override
    {
        ++welcomes;
        sid = w.sid;
    }
    void onInvite(const std::string&) override {}
    void onResponse(int32_t status, const std::string& body) override
    {
        responses.push_back(std::to_string(status) + ":" + body);
    }
    void onMessage(const std::string&) override {}
    void onChatMsg(const WS2SIP::ChatMsg&) override {}
    void onStoped(const std::string&) override {}
    void onReplaced() override {}
    void onDtmf(const std::string&) override {}
    void onAsn(bool) override {}

    int welcomes = 0;
    uint32_t sid = 0;
    std::vector<std::string> responses;
};

class SignallingSocket : public XFL::WSProtocol {
public:
    SignallingSocket(Counters& c, std::string host) : WSProtocol(2048, 0x100000), c(c), host(std::move(host)) {}
    void onConnected(ASIO::IOStream* stream) override
    {
        WSProtocol::onConnected(stream);
        sendHandshake("/sbc", host);
    }
    void onOpen() override
    {
        // Counts first, then passes the event on, so WSProtocol's own handling still runs; the
        // same holds for onDisconnected.
        ++c.opened;
        WSProtocol::onOpen();
    }
    void onDisconnected(ASIO::IOStream* stream) override
    {
        ++c.disconnected;
        WSProtocol::onDisconnected(stream);
    }
    Counters& c;
    std::string host;
};

// A minimal peer of the frame layer, written from the wire format: acknowledges each frame,
// answers a hello with a welcome and an invite-like text with a response. On the first
// connection it drops the link on the first frame without acknowledging it.
struct ScriptedPeer {
    // Serves as a flag: 0 until the first link has been dropped, then 1. The fields keep their
    // values across connections, so the numbering does not depend on which link a frame came by.
    std::atomic<int> connections{0};
    std::atomic<int> framesSeen{0};
    std::atomic<int> acksSeen{0};
    std::mutex m;
    std::vector<std::string> frames;
    uint32_t outId = 0;
    uint32_t lastIn = 0;

    void operator()(wsit::BeastConn& conn, const std::string& msg, bool)
    {
        static const std::regex frameRe("^<frame id=\"(\\d+)\" ack=\"(\\d+)\">(.*)</frame>$");
        std::smatch mt;
        // A bare ack is counted and gets no ack of its own, nor does it count as a frame.
        if (msg.rfind("<ack", 0) == 0) {
            ++acksSeen;
            return;
        }
        if (!std::regex_match(msg, mt, frameRe)) return;
        {
            std::lock_guard<std::mutex> lk(m);
            frames.push_back(msg);
        }
        ++framesSeen;
        // Leaves before lastIn is raised and before an ack is sent, so the sender has to keep the
        // frame and send it again.
        if (conn.requestTarget == "/sbc" && connections.load() == 0) {
            connections = 1;
            conn.drop();
            return;
        }
        uint32_t id = static_cast<uint32_t>(std::stoul(mt[1].str()));
        if (id > lastIn) lastIn = id;
        conn.send("<ack lrfId=\"" + std::to_string(lastIn) + "\" />");
        std::string body = mt[3].str();
        // On the second connection the hello, frame 1, is answered by an ack of 1 and by frame 1
        // with the welcome. The later message, frame 2, gets an ack of 2 and frame 2 with the
        // response.
        if (body.find("<hello ") != std::string::npos)
            conn.send("<frame id=\"" + std::to_string(++outId) + "\" ack=\"" + std::to_string(lastIn) +
                      "\"><welcome version=\"65537\" sid=\"42\" key=\"7\" /></frame>");
        if (body.find("<message>") != std::string::npos)
            conn.send("<frame id=\"" + std::to_string(++outId) + "\" ack=\"" + std::to_string(lastIn) +
                      "\"><response status=\"200\">ok &amp; done</response></frame>");
    }
};

} // namespace

TEST(XFLBeast, HelloWelcomeAcksAndResendAfterReconnect)
{
    // Held by pointer because std::function needs a target it can copy, and a struct with a mutex
    // and atomics cannot be copied. The test also reads the same object.
    auto peer = std::make_shared<ScriptedPeer>();
    wsit::BeastServer server([peer](wsit::BeastConn& c, const std::string& m, bool b) { (*peer)(c, m, b); });
    ASIO::EventLoop loop(false);
    Engine engine;
    WS2SIP::Session session(true, engine);
    std::string host = "127.0.0.1:" + std::to_string(server.port());

    WS2SIP::Hello hello;
    hello.to = "100";
    hello.name = "Tester";
    hello.address = "200";
    hello.userToken = "secret-token";
    hello.ua = "TallikTest";
    session.frameWriter().writeHello(hello);
    session.frameWriter().flush(); // queued: no connection yet
    EXPECT_EQ(session.queuedCount, 1u);

    Counters c1;
    auto conn1 = std::make_shared<ASIO::ClientConnection>(loop, nullptr, "ClientConnection");
    auto* p1 = new SignallingSocket(c1, host);
    p1->session = &session;
    conn1->setProtocol(p1);
    conn1->connect("127.0.0.1", server.port(), 5);
    // The peer takes the frame and drops the link without acknowledging it.
    ASSERT_TRUE(pumpUntil(loop, [&] { return c1.disconnected > 0; }));
    EXPECT_EQ(peer->framesSeen.load(), 1);
    // The frame was sent but not acknowledged, so it must still be queued for the next connection.
    EXPECT_EQ(session.queuedCount, 1u);
    EXPECT_EQ(session.connection(), nullptr);

    Counters c2;
    auto conn2 = std::make_shared<ASIO::ClientConnection>(loop, nullptr, "ClientConnection");
    auto* p2 = new SignallingSocket(c2, host);
    p2->session = &session;
    conn2->setProtocol(p2);
    conn2->connect("127.0.0.1", server.port(), 5);
    ASSERT_TRUE(pumpUntil(loop, [&] { return engine.welcomes > 0 || c2.disconnected > 0; }));
    EXPECT_EQ(engine.welcomes, 1);
    EXPECT_EQ(engine.sid, 42u);
    EXPECT_EQ(session.peerVersion, 65537u);
    ASSERT_TRUE(pumpUntil(loop, [&] { return session.queuedCount == 0; }));
    {
        std::lock_guard<std::mutex> lk(peer->m);
        ASSERT_EQ(peer->frames.size(), 2u);
        EXPECT_EQ(peer->frames[0], peer->frames[1]); // the same frame, sent again
        EXPECT_NE(peer->frames[0].find("<frame id=\"1\" ack=\"0\"><hello to=\"100\""), std::string::npos);
    }

    // The next frame acknowledges the welcome; the peer's response follows.
    session.frameWriter().writeMessage("ping");
    session.frameWriter().flush();
    ASSERT_TRUE(pumpUntil(loop, [&] { return !engine.responses.empty(); }));
    EXPECT_EQ(engine.responses[0], "200:ok & done");
    {
        std::lock_guard<std::mutex> lk(peer->m);
        EXPECT_EQ(peer->frames.back(), "<frame id=\"2\" ack=\"1\"><message>ping</message></frame>");
    }
    session.sendAck();
    ASSERT_TRUE(pumpUntil(loop, [&] { return peer->acksSeen.load() > 0; }));
    EXPECT_EQ(session.lastReceivedId, 2u);

    session.detachConnection(nullptr);
    loop.poll(true);
    // Both connections are released and the loop is polled while session, engine, c1 and c2 still
    // exist, because the sockets refer to them.
    conn1.reset();
    conn2.reset();
    loop.poll(true);
}
