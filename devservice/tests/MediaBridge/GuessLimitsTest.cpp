// A source that keeps guessing a participant's media key is shut out: after a few refused pings
// the bridge answers none of that source's pings, the right key's included, and after a few
// refused upgrades the RTP gateway refuses every upgrade of that address, while the participant's
// own address is answered as before.
#include "DevService/Media/ConferenceBridge.h"
#include "DevService/Media/RtpGateway.h"
#include "DevService/Sbc/HelloStrikes.h"
#include "MTE/Wire.h"
#include "TestSupport/WaitFor.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ip/udp.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/streambuf.hpp>
#include <boost/asio/write.hpp>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using boost::asio::ip::make_address;
using boost::asio::ip::tcp;
using boost::asio::ip::udp;
using DevService::Media::ConferenceBridge;

constexpr uint32_t kSid = 3001, kMediaKey = 0x6B5A4938;
// The free refusals and one more, which shuts the source out (the clock stands still).
constexpr uint32_t kGuesses = DevService::Sbc::HelloStrikes::freeRefusals + 1;

std::vector<uint8_t> ping(uint32_t key)
{
    std::vector<uint8_t> p(16, 0);
    qv::MTE::putLE32(p.data() + 4, kSid);
    qv::MTE::putLE32(p.data() + 8, key);
    return p;
}

TEST(GuessLimits, ASourceThatGuessesTheMediaKeyIsAnsweredNoMore)
{
    ConferenceBridge bridge;
    bridge.setClock([] { return uint64_t(5000); });
    const uint16_t port = bridge.addParticipant("guess", kSid, kMediaKey, {}, 0);
    boost::asio::io_context io;
    udp::socket guesser(io, udp::endpoint(make_address("127.0.0.2"), 0)),
        own(io, udp::endpoint(make_address("127.0.0.1"), 0));
    const udp::endpoint bridgeEnd(make_address("127.0.0.1"), port);
    for (uint32_t k = 1; k <= kGuesses; ++k) guesser.send_to(boost::asio::buffer(ping(kMediaKey + k)), bridgeEnd);
    ASSERT_TRUE(TestSupport::waitFor([&] { return bridge.view(kSid).refusedPings == kGuesses; }));
    guesser.send_to(boost::asio::buffer(ping(kMediaKey)), bridgeEnd);
    ASSERT_TRUE(TestSupport::waitFor([&] { return bridge.view(kSid).shutOutPings == 1; }));
    EXPECT_EQ(bridge.view(kSid).rtpPings, 0u);
    guesser.non_blocking(true);
    uint8_t reply[128];
    boost::system::error_code ec;
    guesser.receive(boost::asio::buffer(reply), 0, ec);
    EXPECT_TRUE(ec) << "the guesser got a reply";

    own.send_to(boost::asio::buffer(ping(kMediaKey)), bridgeEnd);
    ASSERT_TRUE(TestSupport::waitFor([&] { return bridge.view(kSid).rtpPings == 1; }));
    EXPECT_EQ(own.receive(boost::asio::buffer(reply)), 52u);
}

// The status line the gateway answers an upgrade to target from address with.
std::string upgradeStatus(uint16_t port, const std::string& from, const std::string& target)
{
    boost::asio::io_context io;
    tcp::socket s(io, tcp::endpoint(make_address(from), 0));
    s.connect(tcp::endpoint(make_address("127.0.0.1"), port));
    const std::string request = "GET " + target +
                                " HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                                "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n";
    boost::asio::write(s, boost::asio::buffer(request));
    boost::asio::streambuf in;
    boost::asio::read_until(s, in, "\r\n");
    std::string line(boost::asio::buffers_begin(in.data()), boost::asio::buffers_end(in.data()));
    return line.substr(0, line.find("\r\n"));
}

TEST(GuessLimits, AnAddressThatGuessesTheGatewaysKeyIsRefusedUnchecked)
{
    ConferenceBridge bridge;
    bridge.setClock([] { return uint64_t(5000); });
    DevService::Media::RtpGateway gateway(bridge);
    bridge.addParticipant("guess", kSid, kMediaKey, {}, 0);
    const auto target = [](uint32_t key) {
        return "/rtp.gw?ses=" + std::to_string(kSid) + "&strm=1&ch=1&key=" + std::to_string(key);
    };
    for (uint32_t k = 1; k <= kGuesses; ++k)
        ASSERT_EQ(upgradeStatus(gateway.port(), "127.0.0.2", target(kMediaKey + k)), "HTTP/1.1 403 Forbidden");
    EXPECT_EQ(upgradeStatus(gateway.port(), "127.0.0.2", target(kMediaKey)), "HTTP/1.1 403 Forbidden");
    EXPECT_EQ(gateway.view().shutOut, 1u);
    EXPECT_EQ(upgradeStatus(gateway.port(), "127.0.0.1", target(kMediaKey)), "HTTP/1.1 101 Switching Protocols");
}

} // namespace
