// A member's packets relayed under the SSRC and sequence numbers of another member's stream would
// go to a receiver under one key with the indexes of that stream: the receiver's two packets of
// one index, one of them zeros, give away the other's payload. Each SSRC a receiver's video line
// is sent carries one sender's stream, so no index reaches it twice.
#include "BridgeClients.h"
#include "DevService/Media/ConferenceBridge.h"
#include "MTE/RTPHeader.h"
#include "MTE/Wire.h"
#include "MediaEncryption.h"
#include "TestSupport/WaitFor.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace {

using boost::asio::ip::udp;
using DevService::Media::ConferenceBridge;
using MediaBridgeTest::kSuite;
using MediaBridgeTest::loopback;

// A member with an audio and a video line (keys of its own), its video socket connected.
struct VideoMember {
    VideoMember(ConferenceBridge& bridge, boost::asio::io_context& io, uint32_t sid, char seed)
        : sid(sid), socket(io, loopback(0))
    {
        const auto key = [&](int k) { return std::string(30, static_cast<char>(seed + k)); };
        bridge.addParticipant("index room", sid, sid, {kSuite, key(0), key(1)}, 0, sid);
        const uint16_t port = bridge.addVideo(sid, {kSuite, key(2), key(3)}, 96);
        srtp = std::make_unique<qv::MediaEncryption>(qv::CryptoList{{1, kSuite, key(2)}},
                                                     qv::CryptoList{{1, kSuite, key(3)}});
        socket.connect(loopback(port));
        socket.non_blocking(true);
        uint8_t ping[16] = {};
        qv::MTE::putLE32(ping + 4, sid);
        qv::MTE::putLE32(ping + 8, sid);
        socket.send(boost::asio::buffer(ping));
    }

    void send(uint32_t ssrc, uint16_t seq, uint8_t fill)
    {
        std::vector<uint8_t> clear(12 + 200, fill);
        qv::MTE::RTPHeader h;
        h.payloadType = 96;
        h.sequenceNumber = seq;
        h.timestamp = 3000u * seq;
        h.ssrc = ssrc;
        ASSERT_TRUE(h.serialize(clear.data(), 12));
        const auto wire = MediaBridgeTest::protect(*srtp, clear, false);
        socket.send(boost::asio::buffer(wire));
    }

    // The SRTP packets that came, as they came, until one of ssrc and seq (false when none does).
    bool receiveUntil(uint32_t ssrc, uint16_t seq, std::vector<std::vector<uint8_t>>& got)
    {
        return TestSupport::waitFor([&] {
            uint8_t wire[2048];
            boost::system::error_code ec;
            const size_t n = socket.receive(boost::asio::buffer(wire), 0, ec);
            if (ec || n < 12 || qv::MTE::getLE32(wire) == 0) return false;
            got.emplace_back(wire, wire + n);
            qv::MTE::RTPHeader h;
            return h.parse(wire, static_cast<uint32_t>(n)) && h.ssrc == ssrc && h.sequenceNumber == seq;
        });
    }

    uint32_t sid;
    udp::socket socket;
    std::unique_ptr<qv::MediaEncryption> srtp;
};

TEST(ConferenceBridgeIndexTest, AMemberCannotSendUnderAnotherMembersStreamToAReceiver)
{
    ConferenceBridge bridge;
    boost::asio::io_context io;
    VideoMember victim(bridge, io, 0xC1, 'v'), sender(bridge, io, 0xC2, 'b'), member(bridge, io, 0xC3, 'm');
    ASSERT_TRUE(TestSupport::waitFor([&] {
        for (auto* m : {&victim, &sender, &member})
            if (bridge.view(m->sid).rtpPings == 0) return false;
        return true;
    }));
    constexpr uint32_t kStream = 0x5EED0B0B;
    std::vector<std::vector<uint8_t>> got;
    for (uint16_t seq = 100; seq < 110; ++seq) sender.send(kStream, seq, 0x3C);
    ASSERT_TRUE(victim.receiveUntil(kStream, 109, got));
    // The member's zeros with the sender's SSRC and numbers, then one more of the sender's: by
    // the time it reaches the victim the bridge has handled all of the member's.
    for (uint16_t seq = 100; seq < 110; ++seq) member.send(kStream, seq, 0x00);
    ASSERT_TRUE(TestSupport::waitFor([&] { return bridge.view(member.sid).videoRtpRecv == 10; }));
    sender.send(kStream, 110, 0x3C);
    ASSERT_TRUE(victim.receiveUntil(kStream, 110, got));

    std::map<std::pair<uint32_t, uint16_t>, std::vector<std::vector<uint8_t>>> byIndex;
    for (const auto& wire : got) {
        qv::MTE::RTPHeader h;
        ASSERT_TRUE(h.parse(wire.data(), static_cast<uint32_t>(wire.size())));
        byIndex[{h.ssrc, h.sequenceNumber}].push_back(wire);
    }
    for (const auto& [index, packets] : byIndex) {
        ASSERT_EQ(packets.size(), 1u) << "sequence " << index.second << " reached the victim " << packets.size()
                                      << " times";
    }
    EXPECT_EQ(byIndex.size(), 11u);
    // Each is the sender's, and opens with the victim's key.
    for (const auto& wire : got) {
        uint8_t clear[2048];
        uint32_t size = 0;
        ASSERT_TRUE(victim.srtp->decrypt(wire.data(), uint32_t(wire.size()), clear, sizeof clear, size, false));
        EXPECT_EQ(clear[20], 0x3C);
    }
}

} // namespace
