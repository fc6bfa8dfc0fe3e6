// The base and control protocols on an in-memory stream: refusals that end the connection, the
// base packets, keep-alive and round-trip statistics.
#include "DP/BaseProtocol.h"
#include "DP/ControlProtocol.h"
#include "Recorded.h"

#include <gtest/gtest.h>

using DPTest::hexText;
using DPTest::OnStream;

namespace {

// A frame with the exact error the connection has to report for it; prefix and numbers show which
// layer refused.
struct Malformed {
    const char* wire;
    const char* error;
};

} // namespace

TEST(BaseProtocol, MalformedFramesEndTheConnectionWithTheirText)
{
    // The first two rows are refused on the length field alone: 01000800 is 0x00080001, or 524289,
    // though just 8 bytes are fed. Rows with an unknown type fail in the factory. A length that
    // does not fit the type fails when the created packet's size is compared with it, 8 against 12
    // for KeepAlive. The others get as far as verifying or applying the packet.
    const Malformed cases[] = {
        {"01000800 01000000", "LPProtocol::onDataReceived() - Package too large (524289 bytes)"},
        {"04000000 01000000",
         "LPProtocol::onDataReceived() - Package size (4 bytes) less then packet header size (8 bytes)"},
        {"08000000 77000000", "DP::ControlProtocol: Can't create packet with size 8 and type 119 (0x00000077)"},
        {"0E000000 020A0000 0100A8C0 B013",
         "DP::ControlProtocol: Can't create packet with size 14 and type 2562 (0x00000a02)"},
        {"1C000000 01100000 02000100 07000000 A1000000 09000000 B2000000",
         "DP::ControlProtocol: Can't create packet with size 28 and type 4097 (0x00001001)"},
        {"0C000000 01000000 00000000",
         "DP::ControlProtocol: Size of created packet is 8 (type 0x00000001) but requested 12"},
        {"10000000 05000000 07000000 D4C3B2A1",
         "DP::ControlProtocol: Size of created packet is 20 (type 0x00000005) but requested 16"},
        {"0F000000 03000000 564F49505F3741",
         "Exception in DP::ControlProtocol::onGetPacket(0x0003) - CnfJoin::verifyPacket() - last byte must be 0x00"},
        {"16000000 04000000 09000000 03000000 01000001 6162",
         "Exception in DP::ControlProtocol::onGetPacket(0x0004) - KVPacket::Iterator::testCString() can't found end of "
         "CString for 0x01000001"},
        // Known to the factory but not applied by this protocol.
        {"14000000 05000000 07000000 D4C3B2A1 0100000A",
         "Exception in DP::ControlProtocol::onGetPacket(0x0005) - DP::ControlProtocol: Unknown how to apply packet 5 "
         "(0x00000005)"},
    };
    for (const Malformed& c : cases) {
        SCOPED_TRACE(c.wire);
        // A refusal closes the connection, so each row starts on a new stream.
        OnStream<DP::ControlProtocol> s;
        s.feed(c.wire);
        // One error per refusal; a second one, for instance from the closing itself, would fail
        // here.
        ASSERT_EQ(s.errors.size(), 1u);
        EXPECT_EQ(s.errors[0], c.error);
        EXPECT_TRUE(s.closed());
    }
}

TEST(BaseProtocol, ThePeerLinkFactoryRefusesShortDataFrames)
{
    OnStream<DP::BaseProtocol> s;
    // The base protocol alone does not speak stream data.
    s.feed("17000000 03100000 03000000 05000000 0400 0000 000000");
    ASSERT_EQ(s.errors.size(), 1u);
    EXPECT_EQ(s.errors[0], "DP::BaseProtocol: Can't create packet with size 23 and type 4099 (0x00001003)");
}

TEST(BaseProtocol, PingIsAnsweredAndKeepAliveIgnored)
{
    OnStream<DP::ControlProtocol> s;
    // Two frames arrive in one piece and the reader has to split them. KeepAlive produces no
    // answer, while the Pong returns the value of the Ping unchanged.
    s.feed("08000000 01000000 0C000000 0B000000 44332211");
    EXPECT_TRUE(s.errors.empty());
    EXPECT_EQ(s.written(), hexText("0C000000 0C000000 44332211"));
}

TEST(BaseProtocol, ByeClosesTheConnection)
{
    OnStream<DP::ControlProtocol> s;
    s.feed("08000000 0A000000");
    // Unlike a refused frame, Bye closes the stream without reporting an error.
    EXPECT_TRUE(s.closed());
    EXPECT_TRUE(s.errors.empty());
}

TEST(BaseProtocol, KeepAliveGoesOutAtTwoTicksLeftOnTheWriteCount)
{
    OnStream<DP::ControlProtocol> s;
    EXPECT_FALSE(s.protocol->onIOTimer(3, 3, 1));
    // Writes are queued on the context, so it has to run before the written bytes are looked at,
    // also when none are expected.
    TestSupport::drain(s.ctx);
    EXPECT_EQ(s.written(), "");
    EXPECT_FALSE(s.protocol->onIOTimer(2, 2, 2));
    TestSupport::drain(s.ctx);
    EXPECT_EQ(s.written(), hexText("08000000 01000000"));
}

TEST(BaseProtocol, APongOnTheServerLinkStillCountsAsTheFirstSample)
{
    OnStream<DP::ControlProtocol> s;
    uint32_t clock = 1000;
    // A fixed clock makes the samples exact; no real time enters the result.
    s.protocol->clock = [&] { return clock; };
    // No ping is outstanding on this link (the counter starts at 1 and nothing lowered it).
    s.protocol->sendPing();
    TestSupport::drain(s.ctx);
    EXPECT_EQ(s.written(), "");
    // The Pong carries B6030000, which is 950. With the clock at 1000 the sample is 50, and as the
    // first one it sets minimum, maximum and first average alike.
    s.feed("0C000000 0C000000 B6030000"); // sent at 950
    const auto& r = s.protocol->rtt();
    EXPECT_EQ(r.count, 1u);
    EXPECT_EQ(r.min, 50u);
    EXPECT_EQ(r.max, 50u);
    EXPECT_EQ(r.firstAvg, 50u);
    // The Pong lowered the count from 1 to 0, which is what lets the next sendPing() write where
    // the earlier one stayed silent.
    EXPECT_EQ(s.protocol->outstandingPings, 0u);
    // Now a ping goes out, carrying the clock.
    s.protocol->sendPing();
    TestSupport::drain(s.ctx);
    EXPECT_EQ(s.written(), hexText("0C000000 0B000000 E8030000"));
}

TEST(BaseProtocol, RoundTripRingKeepsTheLastTenSamples)
{
    DP::BaseProtocol p;
    // The first sample returns true and the ten that follow return false. The ring is full after
    // ten, so the eleventh pushes out the oldest.
    EXPECT_TRUE(p.onRTT(100));
    for (int i = 0; i < 9; ++i) EXPECT_FALSE(p.onRTT(10));
    EXPECT_EQ(p.rtt().avg, 19u); // (100 + 90) / 10
    EXPECT_FALSE(p.onRTT(10));   // the 100 leaves the ring
    EXPECT_EQ(p.rtt().avg, 10u);
    EXPECT_EQ(p.rtt().min, 10u);
    // Minimum and maximum are not taken from the ring: 100 remains the maximum after its sample
    // has left, and the first average also keeps its value.
    EXPECT_EQ(p.rtt().max, 100u);
    EXPECT_EQ(p.rtt().firstAvg, 100u);
}
