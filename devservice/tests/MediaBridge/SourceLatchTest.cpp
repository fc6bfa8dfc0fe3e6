// The bridge answers a new source only after a packet from it authenticated: a stranger's
// datagrams (junk, a ping with a wrong or even the right media key, a replayed SRTP packet) or
// gateway frames never divert a participant's media, and the gateway upgrade needs the session's
// media key.
#include "BridgeClients.h"
#include "DevService/Media/ConferenceBridge.h"
#include "DevService/Media/RtpGateway.h"
#include "MTE/RTPHeader.h"
#include "MTE/Wire.h"
#include "MediaEncryption.h"
#include "TestSupport/WaitFor.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ip/udp.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/streambuf.hpp>
#include <boost/asio/write.hpp>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace {

using boost::asio::ip::tcp;
using boost::asio::ip::udp;
using DevService::Media::ConferenceBridge;

using MediaBridgeTest::kSuite;
using MediaBridgeTest::loopback;

// A participant's client: its SRTP and a socket connected to its bridge port.
struct Client {
    Client(ConferenceBridge& bridge, boost::asio::io_context& io, uint32_t sid, char seed)
        : sid(sid), keys{kSuite, std::string(30, seed), std::string(30, static_cast<char>(seed + 1))},
          srtp(qv::CryptoList{{1, kSuite, keys.clientKey}}, qv::CryptoList{{1, kSuite, keys.bridgeKey}}),
          socket(io, loopback(0))
    {
        port = bridge.addParticipant("latch", sid, sid + 1000, keys, 0);
        socket.connect(loopback(port));
        socket.non_blocking(true);
    }

    std::vector<uint8_t> packet()
    {
        return MediaBridgeTest::protect(srtp, MediaBridgeTest::clearRtp(sid, ++seq), false);
    }

    void send() { socket.send(boost::asio::buffer(packet())); }

    // Datagrams waiting on the socket, read and counted.
    uint32_t drain()
    {
        uint32_t n = 0;
        uint8_t buffer[2048];
        boost::system::error_code ec;
        while (socket.receive(boost::asio::buffer(buffer), 0, ec), !ec) ++n;
        return n;
    }

    uint32_t sid;
    ConferenceBridge::Keys keys;
    qv::MediaEncryption srtp;
    udp::socket socket;
    uint16_t port = 0;
    uint16_t seq = 0;
};

// Receiver a gets b's packets, and stranger none, while b keeps sending.
void expectMediaStaysWith(Client& a, Client& b, udp::socket& stranger)
{
    uint32_t heard = 0;
    ASSERT_TRUE(TestSupport::waitFor([&] {
        b.send();
        heard += a.drain();
        return heard >= 5;
    }));
    uint8_t buffer[2048];
    boost::system::error_code ec;
    stranger.receive(boost::asio::buffer(buffer), 0, ec);
    EXPECT_TRUE(ec) << "the stranger received media";
}

class SourceLatch : public ::testing::Test {
protected:
    void SetUp() override
    {
        stranger.connect(loopback(a.port));
        stranger.non_blocking(true);
        // a's address is known from its first packet.
        a.send();
        ASSERT_TRUE(TestSupport::waitFor([&] { return bridge.view(a.sid).rtpRecv == 1; }));
        expectMediaStaysWith(a, b, stranger);
    }

    ConferenceBridge bridge;
    boost::asio::io_context io;
    Client a{bridge, io, 21, 'a'}, b{bridge, io, 22, 'k'};
    udp::socket stranger{io, loopback(0)};
};

TEST_F(SourceLatch, AStrangersDatagramsToAParticipantsPortDivertNothing)
{
    const std::vector<uint8_t> replayed = a.packet();
    a.socket.send(boost::asio::buffer(replayed));
    std::vector<uint8_t> forgedPing(16, 0);
    qv::MTE::putLE32(forgedPing.data() + 4, a.sid);
    qv::MTE::putLE32(forgedPing.data() + 8, 0xBAD);
    // The media key is no proof of the source: it travels in the clear.
    std::vector<uint8_t> keyedPing(16, 0);
    qv::MTE::putLE32(keyedPing.data() + 4, a.sid);
    qv::MTE::putLE32(keyedPing.data() + 8, a.sid + 1000);
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"one byte", {0x80}},
        {"a ping with a wrong media key", forgedPing},
        {"a ping with the participant's media key", keyedPing},
        {"a replay of the participant's own packet", replayed},
        {"its packet with the tag altered",
         [&] {
             auto p = a.packet();
             p.back() ^= 1;
             return p;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (int i = 0; i < 3; ++i) stranger.send(boost::asio::buffer(c.bytes));
        expectMediaStaysWith(a, b, stranger);
    }
    EXPECT_GE(bridge.view(a.sid).refusedPings, 3u);
}

TEST_F(SourceLatch, ANewAddressIsTakenOnceItsPacketAuthenticates)
{
    // The participant's client moves to another socket: its first packet from there moves its media.
    udp::socket moved(io, loopback(0));
    moved.connect(loopback(a.port));
    moved.non_blocking(true);
    moved.send(boost::asio::buffer(a.packet()));
    uint32_t heard = 0;
    ASSERT_TRUE(TestSupport::waitFor([&] {
        b.send();
        uint8_t buffer[2048];
        boost::system::error_code ec;
        while (moved.receive(boost::asio::buffer(buffer), 0, ec), !ec) ++heard;
        return heard >= 3;
    }));
}

TEST_F(SourceLatch, GatewayFramesThatDoNotAuthenticateLeaveTheMediaOnUdp)
{
    // The bridge keeps the reply for the gateway path and may still call it from its thread after
    // the test's last step: the counter it touches outlives the test.
    auto replies = std::make_shared<std::atomic<int>>(0);
    auto reply = [replies](bool, const uint8_t*, size_t) { ++*replies; };
    const std::vector<uint8_t> junk = {0x80, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 21};
    for (int i = 0; i < 3; ++i) bridge.onGatewayPacket(a.sid, false, junk.data(), junk.size(), reply);
    expectMediaStaysWith(a, b, stranger);
    EXPECT_EQ(replies->load(), 0);
    // An authenticated packet through the gateway moves it there.
    const std::vector<uint8_t> real = a.packet();
    bridge.onGatewayPacket(a.sid, false, real.data(), real.size(), reply);
    ASSERT_TRUE(TestSupport::waitFor([&] {
        b.send();
        return replies->load() > 0;
    }));
}

// The status line the gateway answers an upgrade to target with.
std::string upgradeStatus(uint16_t port, const std::string& target)
{
    boost::asio::io_context io;
    tcp::socket s(io);
    s.connect(tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), port));
    const std::string request = "GET " + target +
                                " HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                                "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n";
    boost::asio::write(s, boost::asio::buffer(request));
    boost::asio::streambuf in;
    boost::asio::read_until(s, in, "\r\n");
    std::string line(boost::asio::buffers_begin(in.data()), boost::asio::buffers_end(in.data()));
    return line.substr(0, line.find("\r\n"));
}

TEST(RtpGatewayUpgrade, NeedsTheSessionsMediaKey)
{
    ConferenceBridge bridge;
    DevService::Media::RtpGateway gateway(bridge);
    bridge.addParticipant("room", 1001, 0x5EC2E7, {}, 0);
    const struct {
        std::string target;
        std::string status;
    } cases[] = {
        {"/rtp.gw?ses=1001&strm=1&ch=1", "HTTP/1.1 403 Forbidden"},
        {"/rtp.gw?ses=1001&strm=1&ch=1&key=1", "HTTP/1.1 403 Forbidden"},
        {"/rtp.gw?ses=1002&strm=1&ch=1&key=" + std::to_string(0x5EC2E7), "HTTP/1.1 403 Forbidden"},
        {"/rtp.gw?ses=1001&strm=1&ch=1&key=" + std::to_string(0x5EC2E7), "HTTP/1.1 101 Switching Protocols"},
    };
    for (const auto& c : cases) EXPECT_EQ(upgradeStatus(gateway.port(), c.target), c.status) << c.target;
}

} // namespace
