// In a room of two whose audio is relayed, a member's RTCP reaches the other member protected with
// that member's key: a receiver report on the sender's SSRC tells the sender the loss its receiver
// sees (its Opus encoder spends FEC on it). A room that mixes keeps its members' RTCP.
#include "BridgeClients.h"
#include "DevService/Media/ConferenceBridge.h"
#include "Media/RTP/RtcpPacket.h"
#include "MediaEncryption.h"
#include "TestSupport/WaitFor.h"

#include "../../../media/tests/LossReport.h"

#include <boost/asio/ip/udp.hpp>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using boost::asio::ip::udp;
using DevService::Media::ConferenceBridge;
using MediaBridgeTest::kSuite;
using MediaBridgeTest::loopback;

// A member's client: its SRTP and an RTP and an RTCP socket connected to its bridge ports.
struct Member {
    Member(ConferenceBridge& bridge, boost::asio::io_context& io, const std::string& room, uint32_t sid, char seed)
        : sid(sid),
          keys{kSuite, std::string(30, seed), std::string(30, static_cast<char>(seed + 1))},
          srtp(qv::CryptoList{{1, kSuite, keys.clientKey}}, qv::CryptoList{{1, kSuite, keys.bridgeKey}}),
          rtp(io, loopback(0)),
          rtcp(io, loopback(0))
    {
        const uint16_t port = bridge.addParticipant(room, sid, sid + 1000, keys, 0);
        rtp.connect(loopback(port));
        rtcp.connect(loopback(uint16_t(port + 1)));
        rtp.non_blocking(true);
        rtcp.non_blocking(true);
    }

    void send(udp::socket& socket, const std::vector<uint8_t>& clear, bool isRtcp)
    {
        socket.send(boost::asio::buffer(MediaBridgeTest::protect(srtp, clear, isRtcp)));
    }
    void sendRtp() { send(rtp, MediaBridgeTest::clearRtp(sid, ++seq), false); }
    // A receiver report from this member on ssrc.
    void sendReport(uint32_t ssrc, uint8_t fractionLost)
    {
        send(rtcp, MediaTest::lossReport(ssrc, fractionLost, sid), true);
    }
    // The RTCP waiting that decrypts with this member's receive key, parsed.
    std::vector<Media::RTP::RtcpPacket> received()
    {
        std::vector<Media::RTP::RtcpPacket> out;
        uint8_t wire[2048], clear[2048];
        boost::system::error_code ec;
        for (size_t n; (n = rtcp.receive(boost::asio::buffer(wire), 0, ec)), !ec;) {
            uint32_t size = 0;
            if (!srtp.decrypt(wire, uint32_t(n), clear, sizeof clear, size, true)) continue;
            Media::RTP::RtcpPacket packet;
            if (Media::RTP::RtcpPacket::parse(clear, size, packet) == Media::RTP::ParseError::None)
                out.push_back(packet);
        }
        return out;
    }

    uint32_t sid;
    ConferenceBridge::Keys keys;
    qv::MediaEncryption srtp;
    udp::socket rtp, rtcp;
    uint16_t seq = 0;
};

TEST(ConferenceBridgeRtcpTest, AReceiverReportInARoomOfTwoReachesTheSenderWithItsKeyAndAMixedRoomKeepsIt)
{
    ConferenceBridge bridge;
    boost::asio::io_context io;
    Member a(bridge, io, "pair", 31, 'a'), b(bridge, io, "pair", 32, 'k');
    // Each member's ports are known from its first authenticated packets.
    for (Member* m : {&a, &b}) {
        m->sendRtp();
        m->sendReport(m->sid, 0);
    }
    ASSERT_TRUE(TestSupport::waitFor([&] { return bridge.view(31).rtcpRecv == 1 && bridge.view(32).rtcpRecv == 1; }));

    // B reports 30 % lost of A's stream: A gets B's report.
    std::vector<Media::RTP::RtcpPacket> got;
    ASSERT_TRUE(TestSupport::waitFor([&] {
        b.sendReport(a.sid, 77);
        for (const auto& p : a.received())
            if (p.senderSsrc == b.sid && p.reportBlocks.size() == 1 && p.reportBlocks[0].ssrc == a.sid)
                got.push_back(p);
        return !got.empty();
    }));
    EXPECT_EQ(got[0].reportBlocks[0].fractionLost, 77);

    // A third member makes the room a mix: B's later reports on A's stream reach A no more.
    Member c(bridge, io, "pair", 33, 'x');
    c.sendRtp();
    c.sendReport(c.sid, 0);
    ASSERT_TRUE(TestSupport::waitFor([&] { return bridge.view(33).rtcpRecv == 1; }));
    const uint32_t before = bridge.view(32).rtcpRecv;
    ASSERT_TRUE(TestSupport::waitFor([&] {
        b.sendReport(a.sid, 99);
        return bridge.view(32).rtcpRecv >= before + 3;
    }));
    for (const auto& p : a.received())
        for (const auto& block : p.reportBlocks) EXPECT_NE(block.fractionLost, 99) << "relayed in a mixed room";
}

// A receiver report of member from on ssrc, then a BYE naming bye.
std::vector<uint8_t> reportAndBye(uint32_t from, uint32_t bye)
{
    std::vector<uint8_t> compound = MediaTest::lossReport(from, 11, from);
    const uint8_t packet[8] = {0x81, 203, 0, 1, uint8_t(bye >> 24), uint8_t(bye >> 16), uint8_t(bye >> 8), uint8_t(bye)};
    compound.insert(compound.end(), packet, packet + sizeof packet);
    return compound;
}

TEST(ConferenceBridgeRtcpTest, AByeNamingAnotherMembersSsrcIsNotRelayed)
{
    ConferenceBridge bridge;
    boost::asio::io_context io;
    Member a(bridge, io, "pair", 41, 'a'), b(bridge, io, "pair", 42, 'k');
    for (Member* m : {&a, &b}) {
        m->sendRtp();
        m->sendReport(m->sid, 0);
    }
    ASSERT_TRUE(TestSupport::waitFor([&] { return bridge.view(41).rtcpRecv == 1 && bridge.view(42).rtcpRecv == 1; }));
    // b's goodbye in a's name goes nowhere; its own reaches a. Each try is followed by a marked
    // report, so that a has read past it.
    for (const auto& [bye, relays] : {std::pair{a.sid, false}, std::pair{b.sid, true}}) {
        const bool relayed = relays; // a copy the wait below can capture
        b.send(b.rtcp, reportAndBye(b.sid, bye), true);
        bool byeSeen = false, marked = false;
        ASSERT_TRUE(TestSupport::waitFor([&] {
            b.sendReport(a.sid, 66);
            for (const auto& p : a.received()) {
                if (p.reportBlocks.size() == 1 && p.reportBlocks[0].fractionLost == 11) byeSeen = true;
                if (p.reportBlocks.size() == 1 && p.reportBlocks[0].fractionLost == 66) marked = true;
            }
            return marked && (byeSeen || !relayed);
        }));
        EXPECT_EQ(byeSeen, relayed) << "BYE of " << bye;
    }
}

} // namespace
