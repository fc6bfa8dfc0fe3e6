// devservice's STUN responder (its own 36-byte record) and the bridge's mixing of three parties.
#include "DevService/Media/ConferenceBridge.h"
#include "DevService/Media/StunResponder.h"
#include "MTE/RTPHeader.h"
#include "TestSupport/WaitFor.h"

#include <boost/asio/ip/udp.hpp>
#include <gtest/gtest.h>

#include <cstring>

namespace {

using boost::asio::ip::udp;
using DevService::Media::StunResponder;

udp::endpoint loopback(uint16_t port)
{
    return udp::endpoint(boost::asio::ip::make_address("127.0.0.1"), port);
}

TEST(StunResponderTest, AnswersTheRecordOfTheTableAndRefusesOthers)
{
    StunResponder stun;
    boost::asio::io_context io;
    udp::socket s(io, loopback(0));
    // Marker 0, type 2, 1, 0, 0, id 0x11, key 0x22334455, strm 0x66, 0.
    const uint8_t request[36] = {0, 0, 0,    0, 2, 0, 0,    0,    1,    0,    0,    0, 0, 0, 0, 0, 0, 0,
                                 0, 0, 0x11, 0, 0, 0, 0x55, 0x44, 0x33, 0x22, 0x66, 0, 0, 0, 0, 0, 0, 0};
    s.send_to(boost::asio::buffer(request, 36), loopback(stun.port()));
    uint8_t reply[64];
    udp::endpoint from;
    size_t n = s.receive_from(boost::asio::buffer(reply), from);
    uint16_t port = s.local_endpoint().port();
    // Marker 0, type 2, 1, 127.0.0.1 as the host-order number 0x7F000001, the port, the echo, 0.
    const uint8_t expected[36] = {
        0,    0, 0, 0, 2,    0,    0,    0,    1,    0, 0, 0, 1, 0, 0, 0x7F, uint8_t(port), uint8_t(port >> 8), 0, 0,
        0x11, 0, 0, 0, 0x55, 0x44, 0x33, 0x22, 0x66, 0, 0, 0, 0, 0, 0, 0};
    ASSERT_EQ(n, 36u);
    EXPECT_EQ(std::memcmp(reply, expected, 36), 0);
    uint8_t wrongType[36];
    std::memcpy(wrongType, request, 36);
    wrongType[4] = 3;
    s.send_to(boost::asio::buffer(wrongType, 36), loopback(stun.port()));
    s.send_to(boost::asio::buffer(request, 35), loopback(stun.port()));
    ASSERT_TRUE(TestSupport::waitFor([&] { return stun.refused() == 2; }));
    EXPECT_EQ(stun.answered(), 1u);
}

TEST(ConferenceBridgeMixTest, ThreePartiesAreMixedWithEveryOtherSpeakersCsrc)
{
    DevService::Media::ConferenceBridge bridge;
    boost::asio::io_context io;
    struct Party {
        uint32_t sid;
        uint16_t port;
        std::unique_ptr<udp::socket> socket;
    };
    std::vector<Party> parties;
    for (uint32_t sid : {0x10u, 0x20u, 0x30u}) {
        uint16_t port = bridge.addParticipant("three", sid, sid, {}, 0);
        auto s = std::make_unique<udp::socket>(io, loopback(0));
        s->connect(loopback(port));
        parties.push_back({sid, port, std::move(s)});
    }
    // Party 0x30 listens; the other two speak mu-law (0x80 loud, 0xFF silence).
    auto packet = [](uint16_t seq, uint8_t sample) {
        std::vector<uint8_t> p(12 + 160, sample);
        qv::MTE::RTPHeader h;
        h.sequenceNumber = seq;
        h.ssrc = seq;
        h.serialize(p.data(), 12);
        return p;
    };
    parties[2].socket->send(boost::asio::buffer(packet(1, 0xFF)));
    std::vector<uint32_t> csrcs;
    uint16_t seq = 1;
    ASSERT_TRUE(TestSupport::waitFor([&] {
        parties[0].socket->send(boost::asio::buffer(packet(seq, 0x80)));
        parties[1].socket->send(boost::asio::buffer(packet(seq, 0x80)));
        ++seq;
        csrcs = bridge.view(0x30).lastCsrcs;
        return csrcs.size() == 2;
    }));
    EXPECT_EQ(csrcs[0] >> 4, 0x10u);
    EXPECT_EQ(csrcs[1] >> 4, 0x20u);
    EXPECT_EQ(csrcs[0] & 0xF, 15u);
    uint8_t got[512];
    size_t n = parties[2].socket->receive(boost::asio::buffer(got));
    qv::MTE::RTPHeader h;
    h.parse(got, static_cast<uint32_t>(n));
    EXPECT_EQ(h.payloadType, 0);
    EXPECT_EQ(h.payloadSize, 160u);
    EXPECT_GE(h.csrcs.size(), 1u);
}

} // namespace
