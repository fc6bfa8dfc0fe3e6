/*
 * Checks RTCP feedback in both directions: NACK, PLI, REMB and FIR messages are written and
 * compared with their wire bytes, then parsed back, alone or behind a receiver report. The writers
 * append to the caller's vector, which is how compounds are built here. One parse call sorts the
 * messages into a list per kind. Malformed lengths, counts and versions must give a specific
 * error.
 */
#include "Media/RTP/RtcpPacket.h"
#include "Media/Video/RtcpFeedback.h"

#include "TestSupport/Hex.h"

#include <gtest/gtest.h>

using namespace Media::Video;
using Media::RTP::ParseError;
using TestSupport::hex;

TEST(RtcpFeedback, WritesNackAndPliByteForByte)
{
    std::vector<uint8_t> out;
    // A mask bit i stands for the packet i + 1 after the PID, so 101 and 103 set bits 0 and 2,
    // which is 0x0005. The mask reaches 16 packets on, to 116. The length field is 4: five 32-bit
    // words less one.
    RtcpFeedback::writeNack(out, 0x01020304, 0x05060708, {100, 101, 103, 120});
    // PID 100 with BLP bits for 101 and 103; 120 is past the mask and takes its own item.
    EXPECT_EQ(out, hex("81 cd 00 04 01 02 03 04 05 06 07 08 | 00 64 00 05 | 00 78 00 00"));
    // Without this the PLI would be added behind the NACK.
    out.clear();
    RtcpFeedback::writePli(out, 0x01020304, 0x05060708);
    EXPECT_EQ(out, hex("81 ce 00 02 01 02 03 04 05 06 07 08"));
}

TEST(RtcpFeedback, ReadsFeedbackInsideACompound)
{
    Media::RTP::RtcpPacket rr;
    rr.senderSsrc = 0x01020304;
    auto compound = rr.serialize();
    // The list crosses the wrap: 65535, 0 and 1 are 1, 2 and 3 after 65534 modulo 65536, and must
    // come back in that order.
    RtcpFeedback::writeNack(compound, 0x01020304, 0x05060708, {65534, 65535, 0, 1});
    // Another media SSRC than the NACK's, so a mix-up of the two messages would be seen.
    RtcpFeedback::writePli(compound, 0x01020304, 0x0a0b0c0d);
    RtcpFeedback fb;
    ASSERT_EQ(RtcpFeedback::parse(compound.data(), compound.size(), fb), ParseError::None);
    ASSERT_EQ(fb.nacks.size(), 1u);
    EXPECT_EQ(fb.nacks[0].mediaSsrc, 0x05060708u);
    EXPECT_EQ(fb.nacks[0].sequences, (std::vector<uint16_t>{65534, 65535, 0, 1}));
    ASSERT_EQ(fb.plis.size(), 1u);
    EXPECT_EQ(fb.plis[0].mediaSsrc, 0x0a0b0c0du);
    // The generic reader still takes the compound (feedback skipped).
    Media::RTP::RtcpPacket back;
    EXPECT_EQ(Media::RTP::RtcpPacket::parse(compound.data(), compound.size(), back), ParseError::None);
}

TEST(RtcpFeedback, RefusesTruncatedFeedback)
{
    // The first row announces 20 bytes and has 14. The second is consistent in itself, 8 bytes,
    // but too short for a PLI. 0x41 has version 1 in its top two bits, and three bytes do not fill
    // the common header.
    const struct {
        const char* bytes;
        ParseError error;
    } cases[] = {
        {"81 cd 00 04 01 02 03 04 05 06 07 08 00 64", ParseError::BadLength}, // length past the end
        {"81 ce 00 01 01 02 03 04", ParseError::BadLength},                   // PLI without media SSRC
        {"41 ce 00 02 01 02 03 04 05 06 07 08", ParseError::BadVersion},
        {"81 ce 00", ParseError::TooShort},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        const auto bytes = hex(c.bytes);
        RtcpFeedback fb;
        EXPECT_EQ(RtcpFeedback::parse(bytes.data(), bytes.size(), fb), c.error);
    }
}

TEST(RtcpFeedback, WritesAndReadsRemb)
{
    std::vector<uint8_t> out;
    // 1 000 000 bps: exponent 2, mantissa 250000 (0x3d090).
    RtcpFeedback::writeRemb(out, 0x01020304, 1000000, {0x0a0b0c0d});
    // The mantissa has 18 bits, at most 262143, so 1000000 is sent as 250000 * 4. The byte 0x0b
    // holds exponent 2 and the mantissa's top two bits; d0 90 are the rest.
    EXPECT_EQ(out, hex("8f ce 00 05 01 02 03 04 00 00 00 00 52 45 4d 42 01 0b d0 90 0a 0b 0c 0d"));
    RtcpFeedback fb;
    ASSERT_EQ(RtcpFeedback::parse(out.data(), out.size(), fb), ParseError::None);
    ASSERT_EQ(fb.rembs.size(), 1u);
    EXPECT_EQ(fb.rembs[0].senderSsrc, 0x01020304u);
    EXPECT_EQ(fb.rembs[0].bitrateBps, 1000000u);
    EXPECT_EQ(fb.rembs[0].ssrcs, (std::vector<uint32_t>{0x0a0b0c0d}));
    // A count of SSRCs past the packet's end is refused.
    out[16] = 2;
    // Byte 16 is the SSRC count. It now says two while the packet length has room for one.
    EXPECT_EQ(RtcpFeedback::parse(out.data(), out.size(), fb), ParseError::BadLength);
}

TEST(RtcpFeedback, WritesAndReadsFir)
{
    std::vector<uint8_t> out;
    RtcpFeedback::writeFir(out, 0x01020304, 0x05060708, 9);
    // PSFB FMT 4; media source 0; one entry: its SSRC, the request number, three reserved bytes.
    EXPECT_EQ(out, hex("84 ce 00 04 01 02 03 04 00 00 00 00 | 05 06 07 08 09 00 00 00"));
    // A receiver report goes first, so the parser has to step over it to reach the request.
    Media::RTP::RtcpPacket rr;
    rr.senderSsrc = 0x01020304;
    auto compound = rr.serialize();
    compound.insert(compound.end(), out.begin(), out.end());
    RtcpFeedback fb;
    ASSERT_EQ(RtcpFeedback::parse(compound.data(), compound.size(), fb), ParseError::None);
    ASSERT_EQ(fb.firs.size(), 1u);
    EXPECT_EQ(fb.firs[0].senderSsrc, 0x01020304u);
    EXPECT_EQ(fb.firs[0].mediaSsrc, 0x05060708u);
    EXPECT_EQ(fb.firs[0].sequence, 9);
    // FIR and PLI share packet type 206 and differ only in the format bits, 4 against 1.
    EXPECT_TRUE(fb.plis.empty());
    // An entry cut short is refused.
    out[3] = 3;
    // The length field 3 means 16 bytes and the vector is cut to match, so the packet does not run
    // past its end. What fails is the entry, with 4 of its 8 bytes.
    out.resize(16);
    EXPECT_EQ(RtcpFeedback::parse(out.data(), out.size(), fb), ParseError::BadLength);
}
