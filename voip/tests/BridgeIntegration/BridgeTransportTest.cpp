// The bridge transport against devservice's conference bridge on loopback: pings establish the
// UDP channel, SRTP media reaches the bridge and is relayed with the sender's CSRC, events are
// decoded, and wrong session keys are refused.
#include "../MediaTestSupport/LoopThread.h"
#include "../MediaTestSupport/RecordingAgent.h"
#include "DevService/Media/ConferenceBridge.h"
#include "MTE/DualRTPTransport.h"
#include "MTE/RTPHeader.h"
#include "MTE/Wire.h"
#include "MediaEncryption.h"
#include "SBCInfo.h"
#include "TestSupport/WaitFor.h"

#include <boost/asio/ip/udp.hpp>
#include <gtest/gtest.h>

#include <cstring>

namespace {

using DevService::Media::ConferenceBridge;
using TestSupport::waitFor;

// Thirty bytes of one character: AES-CM-128 in SRTP takes a 16-byte master key and a 14-byte salt.
// Different characters therefore give keys that cannot be mistaken for each other.
std::string key(char c)
{
    return std::string(30, c);
}

// One call party: an SBC record, a recording agent and the transport under test. The transport is
// created, connected, queried and released on the loop's thread through loop.run, while send calls
// the adapter from the test's own thread.
struct Client {
    Client(MediaTest::LoopThread& loop, uint32_t sid, uint32_t mediaKey, qv::CryptoSuite suite, char own, char bridge)
        : loop(loop), sbc(std::make_shared<qv::SBCInfo>())
    {
        // Both numbers must equal those given to addParticipant, since the bridge checks the pings
        // against them. They are set before the transport gets the record.
        sbc->sid = sid;
        sbc->mediaKey = mediaKey;
        transport = loop.run([&] {
            return qv::MTE::DualRTPTransport::Ptr::adopt(new qv::MTE::DualRTPTransport(loop.loop, sbc, &agent, nullptr,
                                                                                       1));
        });
        // With CS_NONE no encryption object is installed and the two key characters are ignored.
        if (suite != qv::CS_NONE) {
            auto enc = std::make_shared<qv::MediaEncryption>(qv::CryptoList{{2, suite, key(own)}},
                                                             qv::CryptoList{{2, suite, key(bridge)}});
            // Installed here, before a test calls connect, so the keys are in place before the
            // destination is known.
            loop.run([&] { transport->bridge().setMediaEncryption(enc); });
        }
    }
    // The transport holds a pointer to agent, so it is closed and let go on the loop while agent
    // still exists.
    ~Client()
    {
        loop.run([&] {
            transport->close();
            transport = nullptr;
        });
    }
    void connect(uint16_t port)
    {
        loop.run([&] { transport->bridge().setDST("127.0.0.1", port); });
    }
    int32_t state()
    {
        return loop.run([&] { return transport->bridge().state(); });
    }
    // Sends one RTP packet with a plain 12-byte header. The timestamp advances 160 per sequence
    // number, which is 20 ms of 8 kHz audio: seq 3 gives 480.
    bool send(uint16_t seq, uint8_t payloadType, std::vector<uint8_t> payload)
    {
        qv::MTE::RTPHeader h;
        h.payloadType = payloadType;
        h.sequenceNumber = seq;
        h.timestamp = seq * 160u;
        // The lock is held only while sid is read, not during the send. Sid 0x123 gives SSRC
        // 0x1123.
        h.ssrc = 0x1000 + [&] {
            Utils::MutexLock sbcLock(sbc->lock);
            return sbc->sid;
        }();
        std::vector<uint8_t> packet(12 + payload.size());
        EXPECT_TRUE(h.serialize(packet.data(), 12));
        std::memcpy(packet.data() + 12, payload.data(), payload.size());
        return transport->adapter().SendRtp(packet.data(), packet.size(), {});
    }

    MediaTest::LoopThread& loop;
    std::shared_ptr<qv::SBCInfo> sbc;
    MediaTest::RecordingAgent agent;
    qv::MTE::DualRTPTransport::Ptr transport;
};

class BridgeTransportTest : public ::testing::Test {
protected:
    // The order matches Client's last two arguments: the client's own key first, then the
    // bridge's. A test must pass the same pair to both.
    ConferenceBridge::Keys keys(char clientKey, char bridgeKey)
    {
        return {qv::CS_AES_CM_128_HMAC_SHA1_80, key(clientKey), key(bridgeKey)};
    }

    // Clients are locals of the test bodies, so they are destroyed before this loop, which their
    // destructors still need.
    MediaTest::LoopThread loop;
    ConferenceBridge bridge;
};

TEST_F(BridgeTransportTest, PingsMakeTheUdpChannelActiveAndCarryTheRoundTrip)
{
    uint16_t port = bridge.addParticipant("room", 5, 77, keys('c', 'b'));
    Client client(loop, 5, 77, qv::CS_AES_CM_128_HMAC_SHA1_80, 'c', 'b');
    EXPECT_EQ(client.state(), 0);
    client.connect(port);
    ASSERT_TRUE(waitFor([&] { return client.state() == 201; })) << client.state();
    EXPECT_EQ(client.agent.activeType.load(), 80000);
    auto v = bridge.view(5);
    EXPECT_GT(v.rtpPings, 0u);
    EXPECT_GT(v.rtcpPings, 0u);
    EXPECT_EQ(v.refusedPings, 0u);
    // Checked with ASSERT because the next lines read the sid at offset 4 and the media key at
    // offset 8.
    ASSERT_EQ(v.lastPingReply.size(), 52u);
    EXPECT_EQ(qv::MTE::getLE32(v.lastPingReply.data() + 4), 5u);
    EXPECT_EQ(qv::MTE::getLE32(v.lastPingReply.data() + 8), 77u);
    // This test sends no media, so the packets counted here are not audio from another party.
    uint32_t rtpPingsSeen = loop.run([&] { return client.transport->bridge().stats().rtpRecv.load(); });
    EXPECT_GT(rtpPingsSeen, 0u);
}

// The SRTP keys agree and only the media key differs (999 against 1234), so the refusal comes from
// that number alone.
TEST_F(BridgeTransportTest, WrongMediaKeyIsRefusedAndNeverEstablishes)
{
    uint16_t port = bridge.addParticipant("room", 6, 1234, keys('c', 'b'));
    Client client(loop, 6, 999, qv::CS_AES_CM_128_HMAC_SHA1_80, 'c', 'b');
    client.connect(port);
    // Waiting for four refusals lets several pings fail before the state is checked; it has to
    // stay at 100 and not reach 201.
    ASSERT_TRUE(waitFor([&] { return bridge.view(6).refusedPings >= 4; }));
    EXPECT_EQ(bridge.view(6).rtpPings, 0u);
    EXPECT_EQ(client.state(), 100);
}

TEST_F(BridgeTransportTest, TwoPartiesAreRelayedWithTheSendersCsrcAndDigitsDecoded)
{
    // All four keys differ, so audio from a is readable at b only if the bridge decrypts with 'a'
    // and encrypts again with 'B'.
    uint16_t portA = bridge.addParticipant("pair", 0x123, 11, keys('a', 'A'), 0);
    uint16_t portB = bridge.addParticipant("pair", 0x456, 22, keys('b', 'B'), 0);
    Client a(loop, 0x123, 11, qv::CS_AES_CM_128_HMAC_SHA1_80, 'a', 'A');
    Client b(loop, 0x456, 22, qv::CS_AES_CM_128_HMAC_SHA1_80, 'b', 'B');
    a.connect(portA);
    b.connect(portB);
    ASSERT_TRUE(waitFor([&] { return a.state() == 201 && b.state() == 201; }));

    // Loud mu-law samples (0x80 is +32124 after decoding: level 15).
    std::vector<uint8_t> loud(160, 0x80);
    uint16_t seq = 1;
    ASSERT_TRUE(waitFor([&] {
        // UDP may drop a packet, so each poll sends another. The sequence number moves on each
        // time because SRTP's replay check rejects a repeated one.
        a.send(seq++, 0, loud);
        return b.agent.rtpCount() > 0;
    }));
    auto got = b.agent.lastRtp();
    qv::MTE::RTPHeader h;
    EXPECT_TRUE(h.parse(got.data(), static_cast<uint32_t>(got.size())));
    ASSERT_EQ(h.csrcs.size(), 1u);
    // The CSRC holds the sender's sid above a 4-bit audio level: 0x123 at level 15 is 0x123F.
    EXPECT_EQ(h.csrcs[0] >> 4, 0x123u);
    EXPECT_EQ(h.csrcs[0] & 0x0F, 15u);
    EXPECT_EQ(h.payloadSize, 160u);
    EXPECT_EQ(bridge.view(0x123).rtpRecvFail, 0u);

    // Digit 5 as an RFC 4733 event: start, then three end packets of the same timestamp.
    for (int i = 0; i < 4; ++i) {
        // The second byte is 10 in the first packet and 0x8A in the other three: the end bit 0x80
        // plus volume 10.
        std::vector<uint8_t> event{5, uint8_t(i ? 0x80 | 10 : 10), 0, uint8_t(160 * (i + 1))};
        qv::MTE::RTPHeader e;
        e.payloadType = 101;
        e.sequenceNumber = 1000 + i;
        // The shared timestamp marks all four packets as one key press, while their sequence
        // numbers run from 1000 to 1003.
        e.timestamp = 424242;
        e.ssrc = 1;
        std::vector<uint8_t> packet(16);
        EXPECT_TRUE(e.serialize(packet.data(), 12));
        std::memcpy(packet.data() + 12, event.data(), 4);
        a.transport->adapter().SendRtp(packet.data(), packet.size(), {});
    }
    ASSERT_TRUE(waitFor([&] { return !bridge.view(0x123).digits.empty(); }));
    // A single 5 is expected although three packets carry the end bit.
    EXPECT_EQ(bridge.view(0x123).digits, (std::vector<int32_t>{5}));
}

TEST_F(BridgeTransportTest, PingsStoppingFallBackToPending)
{
    uint16_t port = bridge.addParticipant("room", 8, 1, {});
    Client client(loop, 8, 1, qv::CS_NONE, 0, 0);
    client.connect(port);
    // The channel must be up first: 100 is also the state before any ping is answered, so the next
    // wait could otherwise pass at once.
    ASSERT_TRUE(waitFor([&] { return client.state() == 201; }));
    bridge.setAnswerPings(false);
    ASSERT_TRUE(waitFor([&] { return client.state() == 100; }));
    bridge.setAnswerPings(true);
    // The channel recovers on its own once replies return; connect is not called again.
    ASSERT_TRUE(waitFor([&] { return client.state() == 201; }));
}

// Uses a bare UDP socket instead of Client, so the reply is compared byte for byte without the
// transport's own parsing.
TEST_F(BridgeTransportTest, PingReplyBytes)
{
    // Every byte of the two numbers differs, so a wrong byte order would show: 0x01020304 travels
    // as 04 03 02 01.
    uint16_t port = bridge.addParticipant("room", 0x01020304, 0x0A0B0C0D, {});
    boost::asio::io_context io;
    boost::asio::ip::udp::socket s(io, boost::asio::ip::udp::endpoint(boost::asio::ip::make_address("127.0.0.1"), 0));
    s.connect(boost::asio::ip::udp::endpoint(boost::asio::ip::make_address("127.0.0.1"), port));
    // A 52-byte RTP ping: zero, sid, media key, flags 1, stream 0x11223344, timestamp 0x55667788,
    // then the client's own block.
    const uint8_t ping[52] = {0, 0,    0,    0,    0x04, 0x03, 0x02, 0x01, 0x0D, 0x0C, 0x0B, 0x0A, 1, 0, 0,
                              0, 0x44, 0x33, 0x22, 0x11, 0x88, 0x77, 0x66, 0x55, 9,    0,    0,    0, 0, 0,
                              0, 0,    9,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0, 0};
    s.send(boost::asio::buffer(ping, sizeof(ping)));
    // Larger than the 52 bytes expected, so an overlong reply shows up in n instead of being cut
    // to fit.
    uint8_t reply[128];
    size_t n = s.receive(boost::asio::buffer(reply));
    // Zero, sid, key, flags 0, the stream and timestamp echoed, then the bridge's block of this
    // flow: recv 1, sent fail 0, sent 1 (this reply), recv fail 0, lost 0, round trip zeros.
    const uint8_t expected[52] = {0, 0,    0,    0,    0x04, 0x03, 0x02, 0x01, 0x0D, 0x0C, 0x0B, 0x0A, 0, 0, 0,
                                  0, 0x44, 0x33, 0x22, 0x11, 0x88, 0x77, 0x66, 0x55, 1,    0,    0,    0, 0, 0,
                                  0, 0,    1,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0, 0};
    ASSERT_EQ(n, sizeof(expected));
    EXPECT_EQ(std::memcmp(reply, expected, sizeof(expected)), 0);
}

} // namespace
