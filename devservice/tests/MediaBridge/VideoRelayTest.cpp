// The bridge's video lines: SRTP video relayed between two participants with each one's own video
// keys, and the receive side's RTCP flow requests passed back to the sender.
#include "DevService/Media/ConferenceBridge.h"
#include "MTE/RTPHeader.h"
#include "MTE/Wire.h"
#include "MediaEncryption.h"
#include "TestSupport/WaitFor.h"

#include <boost/asio/ip/udp.hpp>
#include <gtest/gtest.h>

#include <cstring>

namespace {

using boost::asio::ip::udp;
using DevService::Media::ConferenceBridge;

udp::endpoint loopback(uint16_t port)
{
    return udp::endpoint(boost::asio::ip::make_address("127.0.0.1"), port);
}

std::string key(char fill)
{
    return std::string(30, fill);
}

// One participant's ends: the bridge's keys and the client's encryption of each media, and its
// connected video sockets.
struct Party {
    Party(ConferenceBridge& bridge, boost::asio::io_context& io, uint32_t sid, char seed, int32_t videoPt,
          uint32_t conferenceId = 0)
        : sid(sid), videoRtp(io, loopback(0)), videoRtcp(io, loopback(0))
    {
        const auto suite = qv::CS_AES_CM_128_HMAC_SHA1_80;
        ConferenceBridge::Keys audio{suite, key(seed), key(static_cast<char>(seed + 1))};
        ConferenceBridge::Keys video{suite, key(static_cast<char>(seed + 2)), key(static_cast<char>(seed + 3))};
        audioPort = bridge.addParticipant("video room", sid, sid, audio, 0, conferenceId);
        videoPort = bridge.addVideo(sid, video, videoPt);
        videoSrtp = std::make_unique<qv::MediaEncryption>(qv::CryptoList{{1, suite, video.clientKey}},
                                                          qv::CryptoList{{1, suite, video.bridgeKey}});
        videoRtp.connect(loopback(videoPort));
        videoRtcp.connect(loopback(static_cast<uint16_t>(videoPort + 1)));
        videoRtp.non_blocking(true);
        videoRtcp.non_blocking(true);
    }

    // A ping on each video flow, so the bridge knows where this party's video goes.
    void announce()
    {
        uint8_t ping[16] = {};
        qv::MTE::putLE32(ping + 4, sid);
        qv::MTE::putLE32(ping + 8, sid);
        videoRtp.send(boost::asio::buffer(ping));
        videoRtcp.send(boost::asio::buffer(ping));
    }

    void sendVideo(const std::vector<uint8_t>& clear, bool rtcp)
    {
        uint8_t wire[1600];
        uint32_t size = 0;
        ASSERT_TRUE(videoSrtp->encrypt(clear.data(), static_cast<uint32_t>(clear.size()), wire, sizeof wire, size,
                                       rtcp));
        (rtcp ? videoRtcp : videoRtp).send(boost::asio::buffer(wire, size));
    }

    // The next media packet of a video flow, decrypted (ping replies skipped); empty when none came.
    std::vector<uint8_t> receiveVideo(bool rtcp)
    {
        std::vector<uint8_t> out;
        TestSupport::waitFor([&] {
            uint8_t wire[2048];
            boost::system::error_code ec;
            size_t n = (rtcp ? videoRtcp : videoRtp).receive(boost::asio::buffer(wire), 0, ec);
            if (ec || n < 4 || qv::MTE::getLE32(wire) == 0) return false;
            uint8_t clear[2048];
            uint32_t size = 0;
            if (!videoSrtp->decrypt(wire, static_cast<uint32_t>(n), clear, sizeof clear, size, rtcp)) return false;
            out.assign(clear, clear + size);
            return true;
        });
        return out;
    }

    uint32_t sid;
    uint16_t audioPort = 0, videoPort = 0;
    udp::socket videoRtp, videoRtcp;
    std::unique_ptr<qv::MediaEncryption> videoSrtp;
};

TEST(ConferenceBridgeVideoTest, RelaysVideoWithEachPartysKeysAndPassesFlowRequestsToTheSender)
{
    ConferenceBridge bridge;
    boost::asio::io_context io;
    Party a(bridge, io, 0xA1, 'a', 96);
    Party b(bridge, io, 0xB2, 'k', 100);
    EXPECT_NE(a.videoPort, a.audioPort);
    EXPECT_EQ(bridge.view(a.sid).videoRtpPort, a.videoPort);
    a.announce();
    b.announce();
    auto pings = [&](uint32_t sid) { return bridge.view(sid).rtpPings + bridge.view(sid).rtcpPings; };
    ASSERT_TRUE(TestSupport::waitFor([&] { return pings(a.sid) == 2 && pings(b.sid) == 2; }));
    const uint32_t sentToB = bridge.view(b.sid).videoRtpSent; // the ping's reply

    // A's VP8 (96 in its answer) reaches B as B's 100, with A's SSRC, payload intact.
    std::vector<uint8_t> frame(12 + 300);
    qv::MTE::RTPHeader h;
    h.payloadType = 96 | 0x80;
    h.sequenceNumber = 7;
    h.timestamp = 90000;
    h.ssrc = 0x5EED0A01;
    EXPECT_TRUE(h.serialize(frame.data(), 12));
    for (size_t i = 12; i < frame.size(); ++i) frame[i] = static_cast<uint8_t>(i);
    a.sendVideo(frame, false);
    std::vector<uint8_t> got = b.receiveVideo(false);
    ASSERT_EQ(got.size(), frame.size());
    qv::MTE::RTPHeader gotHeader;
    EXPECT_TRUE(gotHeader.parse(got.data(), static_cast<uint32_t>(got.size())));
    EXPECT_EQ(gotHeader.payloadType, 100);
    EXPECT_EQ(got[1] & 0x80, 0x80); // the marker kept
    EXPECT_EQ(gotHeader.ssrc, 0x5EED0A01u);
    EXPECT_EQ(gotHeader.sequenceNumber, 7);
    EXPECT_TRUE(std::equal(frame.begin() + 12, frame.end(), got.begin() + 12));

    // B's receive configuration (APP "VEXA" subtype 1) reaches A as B sent it.
    std::vector<uint8_t> request = {0x81, 204, 0, 4, 0, 0, 0, 0xB2, 'V', 'E', 'X', 'A', 0, 0, 0, 1, 0, 0, 0, 2};
    b.sendVideo(request, true);
    EXPECT_EQ(a.receiveVideo(true), request);

    // Video stays off the audio flows.
    EXPECT_EQ(bridge.view(a.sid).videoRtpRecv, 1u);
    EXPECT_EQ(bridge.view(b.sid).videoRtpSent, sentToB + 1);
    EXPECT_EQ(bridge.view(b.sid).rtpSent, 0u);
    EXPECT_EQ(bridge.view(a.sid).rtpRecv, 0u);
    EXPECT_EQ(bridge.view(b.sid).videoRtcpRecvFail, 0u);
}

TEST(ConferenceBridgeVideoTest, RefusesVideoProtectedWithTheAudioKey)
{
    ConferenceBridge bridge;
    boost::asio::io_context io;
    Party a(bridge, io, 0xA1, 'a', 96);
    Party b(bridge, io, 0xB2, 'k', 96);
    b.announce();
    ASSERT_TRUE(TestSupport::waitFor([&] { return bridge.view(b.sid).rtpPings + bridge.view(b.sid).rtcpPings == 2; }));
    const uint32_t sentToB = bridge.view(b.sid).videoRtpSent;
    const auto suite = qv::CS_AES_CM_128_HMAC_SHA1_80;
    qv::MediaEncryption audioSrtp(qv::CryptoList{{1, suite, key('a')}}, qv::CryptoList{{1, suite, key('b')}});
    std::vector<uint8_t> frame(12 + 40, 1);
    qv::MTE::RTPHeader h;
    h.payloadType = 96;
    h.ssrc = 9;
    EXPECT_TRUE(h.serialize(frame.data(), 12));
    uint8_t wire[1600];
    uint32_t size = 0;
    ASSERT_TRUE(audioSrtp.encrypt(frame.data(), static_cast<uint32_t>(frame.size()), wire, sizeof wire, size, false));
    a.videoRtp.send(boost::asio::buffer(wire, size));
    ASSERT_TRUE(TestSupport::waitFor([&] { return bridge.view(a.sid).videoRtpRecvFail == 1; }));
    EXPECT_EQ(bridge.view(b.sid).videoRtpSent, sentToB);
}

// Three members of one room on the bridge's video lines (conference ids 1001-1003), each announced.
struct ThreeMembers {
    ThreeMembers() { for (Party* p : {&a, &b, &c}) p->announce(); }
    // True once the bridge has the last one's pings.
    bool announced()
    {
        return TestSupport::waitFor([&] { return bridge.view(c.sid).rtpPings + bridge.view(c.sid).rtcpPings == 2; });
    }

    ConferenceBridge bridge;
    boost::asio::io_context io;
    Party a{bridge, io, 0xA1, 'a', 96, 1001};
    Party b{bridge, io, 0xB2, 'k', 96, 1002};
    Party c{bridge, io, 0xC3, 'u', 96, 1003};
};

// A receiver's slot configuration (RTCP APP "VEXA" from receiver sid's SSRC): per slot the SSRC
// it shows and the flow and sender it asks.
std::vector<uint8_t> slotConfig(uint8_t receiver, const std::vector<std::pair<uint32_t, uint32_t>>& slots)
{
    std::vector<uint8_t> config(32 + slots.size() * 8, 0);
    config[0] = 0x81;
    config[1] = 204;
    config[3] = uint8_t(config.size() / 4 - 1);
    config[7] = receiver;
    std::memcpy(config.data() + 8, "VEXA", 4);
    config[15] = uint8_t(slots.size());
    for (size_t i = 0; i < slots.size(); ++i) {
        qv::MTE::putLE32(config.data() + 32 + 8 * i, slots[i].first);
        qv::MTE::putLE32(config.data() + 36 + 8 * i, slots[i].second);
    }
    return config;
}

// A sender's layer of flow 12.
std::vector<uint8_t> layerOf(uint32_t sid)
{
    std::vector<uint8_t> frame(12 + 100, 0x55);
    frame[0] = 0x80;
    frame[1] = 96;
    qv::MTE::putLE32(frame.data() + 8, (12u << 28) | sid);
    return frame;
}

} // namespace

// A receiver's configuration names its slots' senders by the conference session ids its
// attendee list shows: a slot locked to one carries that sender, the others go only into slots the
// receiver opened, and each slot stream's CSRC is its sender's conference session id.
TEST(ConferenceBridgeVideoTest, ServesAConfiguredReceiverBySlotLocksOnConferenceIdsAndOnlyOpenSlots)
{
    ThreeMembers room;
    ASSERT_TRUE(room.announced());
    Party &a = room.a, &b = room.b, &c = room.c;

    // C shows three slots: 0 locked to B (1002), 1 closed (no SSRC), 2 open; each asks flow 12.
    c.sendVideo(slotConfig(0xC3, {{0xC300, (12u << 28) | 1002}, {0, 0}, {0xC302, 12u << 28}}), true);
    ASSERT_FALSE(c.receiveVideo(true).empty()); // the bridge asks C for its flows: the configuration is in

    auto layer = layerOf;
    struct Got {
        uint32_t slot, prefix, csrc;
    };
    auto read = [](const std::vector<uint8_t>& got) {
        qv::MTE::RTPHeader h;
        EXPECT_TRUE(h.parse(got.data(), static_cast<uint32_t>(got.size())));
        return Got{h.ssrc >> 24, (h.ssrc >> 16) & 0xFF, h.csrcs.empty() ? 0u : h.csrcs[0]};
    };
    b.sendVideo(layer(b.sid), false);
    const std::vector<uint8_t> fromB = c.receiveVideo(false);
    ASSERT_GE(fromB.size(), 16u);
    EXPECT_EQ(read(fromB).slot, 0u);
    EXPECT_EQ(read(fromB).prefix, 0u); // bits 8-15 of C's session id 0xC3
    EXPECT_EQ(read(fromB).csrc, 1002u);
    a.sendVideo(layer(a.sid), false);
    const std::vector<uint8_t> fromA = c.receiveVideo(false);
    ASSERT_GE(fromA.size(), 16u);
    EXPECT_EQ(read(fromA).slot, 2u);
    EXPECT_EQ(read(fromA).csrc, 1001u);
}

// A configured receiver's SSRCs are the bridge's own, and each names the sender whose tile it
// fills (slot, the receiver's id, the sender's id): predictable. A member's packets under such an
// SSRC, sent before the named sender's own, would fill that sender's tile with the member's
// pictures; only the sender's own layers reach a configured receiver.
TEST(ConferenceBridgeVideoTest, AMemberCannotFillAnotherMembersSlotWithItsPictures)
{
    ThreeMembers room;
    ASSERT_TRUE(room.announced());
    Party &a = room.a, &b = room.b, &c = room.c;
    // C shows one slot, 0, locked to B (1002).
    c.sendVideo(slotConfig(0xC3, {{0xC300, (12u << 28) | 1002}}), true);
    ASSERT_FALSE(c.receiveVideo(true).empty());

    // A writes the SSRC of C's slot for B and B's conference id as its CSRC.
    std::vector<uint8_t> forged(16 + 100, 0x66);
    forged[0] = 0x81;
    forged[1] = 96;
    qv::MTE::putBE32(forged.data() + 8, 0x000000B2);
    qv::MTE::putBE32(forged.data() + 12, 1002);
    std::vector<uint8_t> own = layerOf(b.sid);
    a.sendVideo(forged, false);
    b.sendVideo(own, false);
    const std::vector<uint8_t> first = c.receiveVideo(false);
    ASSERT_GE(first.size(), 16u);
    EXPECT_EQ(first.back(), 0x55) << "the first picture in B's slot is B's";
    forged[3] = own[3] = 1; // the next packet of each
    a.sendVideo(forged, false);
    b.sendVideo(own, false);
    const std::vector<uint8_t> second = c.receiveVideo(false);
    ASSERT_GE(second.size(), 16u);
    EXPECT_EQ(second.back(), 0x55);
}

// A receiver that leaves its main slot to the bridge gets the room's active speaker there: at
// first the room's next sender in join order, once a member's audio level varies (as a voice does)
// that member, even while the receiver has it locked to another slot, and none who is muted.
TEST(ConferenceBridgeVideoTest, AnUnlockedMainSlotCarriesTheRoomsActiveSpeaker)
{
    ThreeMembers room;
    ASSERT_TRUE(room.announced());
    ConferenceBridge& bridge = room.bridge;
    Party &a = room.a, &b = room.b, &c = room.c;
    boost::asio::io_context& io = room.io;

    // C shows two slots: the main one open without a lock, slot 1 locked to A (1001).
    std::vector<uint8_t> config(32 + 2 * 8, 0);
    config[0] = 0x81;
    config[1] = 204;
    config[3] = uint8_t(config.size() / 4 - 1);
    config[7] = 0xC3;
    std::memcpy(config.data() + 8, "VEXA", 4);
    config[15] = 2;
    qv::MTE::putLE32(config.data() + 32, 0xC300);
    qv::MTE::putLE32(config.data() + 36, 12u << 28);
    qv::MTE::putLE32(config.data() + 40, 0xC301);
    qv::MTE::putLE32(config.data() + 44, (12u << 28) | 1001);
    c.sendVideo(config, true);
    ASSERT_FALSE(c.receiveVideo(true).empty());

    uint16_t videoSeq = 0; // a new one each time: the bridge's SRTP refuses replays
    auto slotOf = [&](Party& sender) {
        std::vector<uint8_t> frame(12 + 100, 0x55);
        frame[0] = 0x80;
        frame[1] = 96;
        ++videoSeq;
        frame[2] = uint8_t(videoSeq >> 8);
        frame[3] = uint8_t(videoSeq);
        qv::MTE::putLE32(frame.data() + 8, (12u << 28) | sender.sid);
        sender.sendVideo(frame, false);
        const std::vector<uint8_t> got = c.receiveVideo(false);
        qv::MTE::RTPHeader h;
        if (got.size() >= 16) {
            EXPECT_TRUE(h.parse(got.data(), static_cast<uint32_t>(got.size())));
        }
        return got.size() >= 16 ? int32_t(h.ssrc >> 24) : -1;
    };
    EXPECT_EQ(slotOf(a), 1) << "nobody spoke yet: A stays in its locked slot";
    EXPECT_EQ(slotOf(b), 0) << "and B, next in join order, takes the main slot";

    // A speaks: mu-law loud (0x80) and silent (0xFF) by turns.
    const auto suite = qv::CS_AES_CM_128_HMAC_SHA1_80;
    qv::MediaEncryption audio(qv::CryptoList{{1, suite, key('a')}}, qv::CryptoList{{1, suite, key('b')}});
    udp::socket voice(io, loopback(0));
    voice.connect(loopback(a.audioPort));
    for (uint16_t seq = 1; seq <= 4; ++seq) {
        std::vector<uint8_t> packet(12 + 160, seq % 2 ? 0x80 : 0xFF);
        qv::MTE::RTPHeader h;
        h.sequenceNumber = seq;
        h.ssrc = 0xA1;
        EXPECT_TRUE(h.serialize(packet.data(), 12));
        uint8_t wire[1600];
        uint32_t size = 0;
        ASSERT_TRUE(audio.encrypt(packet.data(), uint32_t(packet.size()), wire, sizeof wire, size, false));
        voice.send(boost::asio::buffer(wire, size));
    }
    ASSERT_TRUE(TestSupport::waitFor([&] { return bridge.view(a.sid).rtpRecv == 4; }));
    EXPECT_EQ(slotOf(a), 0) << "the active speaker takes the main slot";

    // Muted, A is a speaker no more: the main slot goes to the first unmuted member not locked
    // elsewhere, B, and A back to its locked slot.
    bridge.setMuted(a.sid, true);
    EXPECT_EQ(slotOf(b), 0);
    EXPECT_EQ(slotOf(a), 1);
}

namespace {

// A receive configuration (VEXA subtype 1) of one open slot that asks flow code for its sender.
std::vector<uint8_t> oneSlotConfig(uint32_t sid, uint32_t code)
{
    std::vector<uint8_t> config(32 + 8, 0);
    config[0] = 0x81;
    config[1] = 204;
    config[3] = uint8_t(config.size() / 4 - 1);
    config[7] = uint8_t(sid);
    std::memcpy(config.data() + 8, "VEXA", 4);
    config[15] = 1;
    qv::MTE::putLE32(config.data() + 32, sid << 8);
    qv::MTE::putLE32(config.data() + 36, code << 28);
    return config;
}

// The entries of the next flow request (VEXA subtype 2) the bridge sends party, other RTCP skipped;
// empty when none came.
std::vector<uint8_t> nextFlowRequest(Party& party)
{
    for (;;) {
        const std::vector<uint8_t> got = party.receiveVideo(true);
        if (got.empty()) return {};
        if (got.size() < 13 || got[0] != 0x82 || got[1] != 204 || std::memcmp(got.data() + 8, "VEXA", 4) != 0)
            continue;
        EXPECT_EQ(got.size() % 4, 0u);
        EXPECT_EQ(size_t(got[3]) * 4 + 4, got.size());
        if (size_t(13) + got[12] > got.size()) return {};
        return std::vector<uint8_t>(got.begin() + 13, got.begin() + 13 + got[12]);
    }
}

} // namespace

// A sender is asked only for the flows its receivers take: all three while no receiver told what
// it shows, then the flow each receiver's slot asks, again whenever that changes (never twice the
// same), and the smallest alone when no receiver shows it.
TEST(ConferenceBridgeVideoTest, AsksEachSenderOnlyForTheFlowsItsReceiversTake)
{
    ConferenceBridge bridge;
    boost::asio::io_context io;
    Party a(bridge, io, 0xA1, 'a', 96, 1001);
    Party b(bridge, io, 0xB2, 'k', 96, 1002);
    for (Party* p : {&a, &b}) p->announce();
    ASSERT_TRUE(TestSupport::waitFor([&] { return bridge.view(b.sid).rtpPings + bridge.view(b.sid).rtcpPings == 2; }));
    using Entries = std::vector<uint8_t>;

    a.sendVideo(oneSlotConfig(a.sid, 3), true); // A shows B at 720p
    EXPECT_EQ(nextFlowRequest(a), (Entries{0x13, 0x19, 0x1C})) << "B has not told what it shows";
    b.sendVideo(oneSlotConfig(b.sid, 9), true); // B shows A at 360p
    EXPECT_EQ(nextFlowRequest(b), (Entries{0x13}));
    EXPECT_EQ(nextFlowRequest(a), (Entries{0x19}));

    b.sendVideo(oneSlotConfig(b.sid, 12), true);
    EXPECT_EQ(nextFlowRequest(a), (Entries{0x1C}));
    b.sendVideo(oneSlotConfig(b.sid, 12), true); // the same again: no request
    b.sendVideo(oneSlotConfig(b.sid, 0), true);  // no flow named: the smallest, as before
    b.sendVideo(oneSlotConfig(b.sid, 3), true);
    EXPECT_EQ(nextFlowRequest(a), (Entries{0x13})) << "the next request is the change";

    // B closes its slot: nobody shows A, which still sends its smallest flow.
    std::vector<uint8_t> closed = oneSlotConfig(b.sid, 3);
    qv::MTE::putLE32(closed.data() + 32, 0);
    b.sendVideo(closed, true);
    EXPECT_EQ(nextFlowRequest(a), (Entries{0x1C}));
}
