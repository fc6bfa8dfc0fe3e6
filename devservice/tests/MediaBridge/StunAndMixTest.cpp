// devservice's STUN responder (its own 36-byte record) and the bridge's mixing of three parties.
#include "DevService/Media/ConferenceBridge.h"
#include "DevService/Media/StunResponder.h"
#include "Media/Codecs/AudioCodecFactory.h"
#include "MTE/RTPHeader.h"
#include "TestSupport/WaitFor.h"

#include <boost/asio/ip/udp.hpp>
#include <gtest/gtest.h>

#include <algorithm>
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
        EXPECT_TRUE(h.serialize(p.data(), 12));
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
    EXPECT_TRUE(h.parse(got, static_cast<uint32_t>(n)));
    EXPECT_EQ(h.payloadType, 0);
    EXPECT_EQ(h.payloadSize, 160u);
    EXPECT_GE(h.csrcs.size(), 1u);
}

// Two loud speakers whose sum passes full scale: the listener's frame is scaled down whole, not
// clipped (clipping adds intermodulation products, at a third party's tone among them).
TEST(ConferenceBridgeMixTest, AMixLouderThanFullScaleIsScaledNotClipped)
{
    DevService::Media::ConferenceBridge bridge;
    boost::asio::io_context io;
    std::vector<std::unique_ptr<udp::socket>> sockets;
    for (uint32_t sid : {0x10u, 0x20u, 0x30u}) {
        const uint16_t port = bridge.addParticipant("loud", sid, sid, {}, 0);
        sockets.push_back(std::make_unique<udp::socket>(io, loopback(0)));
        sockets.back()->connect(loopback(port));
    }
    const ::Media::Codecs::SdpAudioFormat pcmu{"PCMU", 8000, 1, {}};
    auto encoder = ::Media::Codecs::AudioCodecFactory::MakeAudioEncoder(pcmu);
    auto decoder = ::Media::Codecs::AudioCodecFactory::MakeAudioDecoder(pcmu);
    // 0x10 holds 30000; 0x20 alternates +-15000. Their sum alternates 45000 and 15000: clipped,
    // 32767 and 15000 (ratio 2.2); scaled, 32767 and about 10900 (ratio 3).
    // Speaker 0 (kind 1) holds 30000, speaker 1 (kind 2) alternates +-15000, the listener (kind 0) is silent.
    auto packet = [&](uint16_t seq, int kind) {
        std::vector<int16_t> pcm(160);
        for (size_t i = 0; i < pcm.size(); ++i)
            pcm[i] = kind == 1 ? 30000 : kind == 2 ? (i % 2 ? -15000 : 15000) : 0;
        std::vector<uint8_t> payload;
        encoder->Encode(pcm.data(), pcm.size(), payload);
        std::vector<uint8_t> p(12);
        qv::MTE::RTPHeader h;
        h.sequenceNumber = seq;
        h.ssrc = static_cast<uint32_t>(kind + 1);
        EXPECT_TRUE(h.serialize(p.data(), 12));
        p.insert(p.end(), payload.begin(), payload.end());
        return p;
    };
    sockets[2]->send(boost::asio::buffer(packet(1, 0))); // the listener's address
    sockets[2]->non_blocking(true);
    // One packet per speaker, then the next mix: each mix holds exactly one packet of each.
    std::vector<int16_t> heard;
    uint16_t seq = 1;
    bool waiting = false;
    ASSERT_TRUE(TestSupport::waitFor([&] {
        if (!waiting) {
            sockets[0]->send(boost::asio::buffer(packet(seq, 1)));
            sockets[1]->send(boost::asio::buffer(packet(seq, 2)));
            ++seq;
            waiting = true;
        }
        uint8_t got[512];
        boost::system::error_code ec;
        const size_t n = sockets[2]->receive(boost::asio::buffer(got), 0, ec);
        if (ec || n == 0) return false;
        waiting = false;
        qv::MTE::RTPHeader h;
        EXPECT_TRUE(h.parse(got, static_cast<uint32_t>(n)));
        heard.clear();
        return h.csrcs.size() == 2 && decoder->Decode(h.payload, h.payloadSize, heard) && heard.size() == 160;
    }));
    int high = 0, low = 0;
    for (size_t i = 0; i + 1 < heard.size(); i += 2) {
        high = std::max<int>(high, std::max(heard[i], heard[i + 1]));
        low = std::max<int>(low, std::min(heard[i], heard[i + 1]));
    }
    ASSERT_GT(low, 0);
    EXPECT_GT(high, 30000);
    EXPECT_GT(double(high) / low, 2.7) << high << " / " << low;
}

// A speaker whose three packets (loud positive, loud negative, loud positive) arrive at once: the
// listener hears them one mix frame each, in order, each frame whole (before, they were squeezed
// into one frame of triple pitch and the next frames were empty).
TEST(ConferenceBridgeMixTest, PacketsThatArriveTogetherAreMixedOneFrameATickInOrder)
{
    DevService::Media::ConferenceBridge bridge;
    boost::asio::io_context io;
    std::vector<std::unique_ptr<udp::socket>> sockets;
    for (uint32_t sid : {0x10u, 0x20u, 0x30u}) {
        const uint16_t port = bridge.addParticipant("burst", sid, sid, {}, 0);
        sockets.push_back(std::make_unique<udp::socket>(io, loopback(0)));
        sockets.back()->connect(loopback(port));
    }
    const ::Media::Codecs::SdpAudioFormat pcmu{"PCMU", 8000, 1, {}};
    auto encoder = ::Media::Codecs::AudioCodecFactory::MakeAudioEncoder(pcmu);
    auto decoder = ::Media::Codecs::AudioCodecFactory::MakeAudioDecoder(pcmu);
    auto packet = [&](uint16_t seq, int16_t value) {
        std::vector<int16_t> pcm(160, value);
        std::vector<uint8_t> payload;
        encoder->Encode(pcm.data(), pcm.size(), payload);
        std::vector<uint8_t> p(12);
        qv::MTE::RTPHeader h;
        h.sequenceNumber = seq;
        h.ssrc = 0x10;
        EXPECT_TRUE(h.serialize(p.data(), 12));
        p.insert(p.end(), payload.begin(), payload.end());
        return p;
    };
    sockets[2]->send(boost::asio::buffer(packet(1, 0))); // the listener's address
    ASSERT_TRUE(TestSupport::waitFor([&] { return bridge.view(0x30).rtpRecv == 1; }));
    for (uint16_t seq = 1; seq <= 3; ++seq)
        sockets[0]->send(boost::asio::buffer(packet(seq, seq == 2 ? -12000 : 12000)));
    // The frames that carry the speaker, as the listener decodes them: +1 all positive, -1 all
    // negative, 0 mixed signs.
    std::vector<int> kinds;
    sockets[2]->non_blocking(true);
    ASSERT_TRUE(TestSupport::waitFor([&] {
        uint8_t got[512];
        boost::system::error_code ec;
        for (size_t n; (n = sockets[2]->receive(boost::asio::buffer(got), 0, ec)), !ec;) {
            qv::MTE::RTPHeader h;
            EXPECT_TRUE(h.parse(got, static_cast<uint32_t>(n)));
            std::vector<int16_t> heard;
            if (h.csrcs.empty() || (h.csrcs[0] >> 4) != 0x10 || !decoder->Decode(h.payload, h.payloadSize, heard))
                continue;
            const auto [low, high] = std::minmax_element(heard.begin(), heard.end());
            kinds.push_back(*low > 0 ? 1 : *high < 0 ? -1 : 0);
        }
        return kinds.size() >= 3;
    }));
    EXPECT_EQ(kinds, (std::vector<int>{1, -1, 1}));
}

} // namespace
