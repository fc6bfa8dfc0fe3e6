// What one connection cannot make the RTP gateway hold: a request head without an end, replies
// it never reads; and an empty media frame reaches nobody.
#include "DevService/Media/ConferenceBridge.h"
#include "DevService/Media/RtpGateway.h"
#include "TestSupport/WaitFor.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/streambuf.hpp>
#include <boost/asio/write.hpp>
#include <gtest/gtest.h>

#include <string>

namespace {

using boost::asio::ip::tcp;
using DevService::Media::ConferenceBridge;
using DevService::Media::RtpGateway;

constexpr uint32_t kSid = 2001, kMediaKey = 0x4D3C2B1A;

// A client frame: masked, as clients send them.
std::string masked(uint8_t opcode, const std::string& payload)
{
    // The first byte is the FIN bit with the opcode, the second the mask bit with the length.
    // Lengths over 125 would need the extended form. START_SEND as text (opcode 1) begins 0x81
    // 0x8A.
    std::string f;
    f += static_cast<char>(0x80 | opcode);
    f += static_cast<char>(0x80 | payload.size()); // short payloads only
    const char mask[4] = {0x11, 0x22, 0x33, 0x44};
    f.append(mask, 4);
    // The mask repeats every four bytes: 'p' (0x70) as first byte goes out as 0x70 ^ 0x11 = 0x61.
    for (size_t i = 0; i < payload.size(); ++i) f += static_cast<char>(payload[i] ^ mask[i % 4]);
    return f;
}

// The gateway holds on to the bridge, so bridge is declared first and destroyed last.
struct Gateway : ::testing::Test {
    ConferenceBridge bridge;
    RtpGateway gateway{bridge};
    boost::asio::io_context io;

    void SetUp() override { bridge.addParticipant("room", kSid, kMediaKey, {}, 0); }

    tcp::socket connect()
    {
        tcp::socket s(io);
        s.connect(tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), gateway.port()));
        return s;
    }
    // An upgraded connection to target; the 101's head is read.
    tcp::socket upgraded(const std::string& target)
    {
        tcp::socket s = connect();
        const std::string request = "GET " + target +
                                    " HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                                    "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n";
        boost::asio::write(s, boost::asio::buffer(request));
        boost::asio::streambuf in;
        // read_until may take in more than the head; n counts only up to and including the blank
        // line.
        const size_t n = boost::asio::read_until(s, in, "\r\n\r\n");
        const std::string head(boost::asio::buffers_begin(in.data()), boost::asio::buffers_begin(in.data()) + n);
        EXPECT_EQ(head.rfind("HTTP/1.1 101", 0), 0u) << head;
        // Bytes after the head would be lost with this local buffer, and the test's later reads
        // would miss them.
        EXPECT_EQ(in.size(), n);
        return s;
    }
    std::string rtpTarget() const
    {
        return "/rtp.gw?ses=" + std::to_string(kSid) + "&strm=1&ch=1&key=" + std::to_string(kMediaKey);
    }
};

TEST_F(Gateway, ARequestHeadWithoutAnEndIsCutOff)
{
    tcp::socket s = connect();
    const std::string start = "GET /rtp.gw HTTP/1.1\r\n";
    boost::asio::write(s, boost::asio::buffer(start));
    // Each line is a complete header of 1012 bytes, so only the head as a whole is too long, not
    // one line.
    const std::string line = "X-Filler: " + std::string(1000, 'x') + "\r\n";
    boost::system::error_code ec;
    // The client learns of the cut only when a later write fails, hence the error code instead of
    // an exception. The 64 MB bound ends the loop if the gateway never cuts off.
    for (size_t sent = 0; sent < 64u * 1024 * 1024 && !ec; sent += line.size())
        boost::asio::write(s, boost::asio::buffer(line), ec);
    EXPECT_TRUE(ec) << "64 MB of a head were taken";
}

TEST_F(Gateway, AClientThatReadsNoneOfWhatItAsksForIsEnded)
{
    tcp::socket s = upgraded("/bwm.gw");
    std::string asks;
    // 200 frames of 16 bytes, 3200 bytes in all: it is the unread answers that pile up, not the
    // requests.
    for (int i = 0; i < 200; ++i) asks += masked(1, "START_SEND");
    boost::asio::write(s, boost::asio::buffer(asks));
    // s is still open on this side, so a count of 0 means the gateway ended the connection.
    EXPECT_TRUE(TestSupport::waitFor([&] { return gateway.view().open == 0; })) << "still open";
}

TEST_F(Gateway, AnEmptyMediaFrameReachesNoParticipant)
{
    tcp::socket s = upgraded(rtpTarget());
    // A ping after it: its pong shows the empty frame was read.
    boost::asio::write(s, boost::asio::buffer(masked(3, "") + masked(4, "") + masked(9, "p")));
    // A server's frame has no mask, so the pong is three bytes: 0x8A (FIN and opcode 10), the
    // length 1 and the echoed p.
    std::string pong(3, '\0');
    boost::asio::read(s, boost::asio::buffer(pong));
    EXPECT_EQ(pong, std::string("\x8A\x01p", 3));
    EXPECT_EQ(bridge.view(kSid).gatewayPackets, 0u);
    // The empty frames are dropped without ending the connection.
    EXPECT_EQ(gateway.view().open, 1u);
}

} // namespace
