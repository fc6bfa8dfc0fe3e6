/*
 * Checks the VP8 payload format in both directions: hand-written bytes go through parseVp8Payload,
 * and frames cut up by Vp8Packetizer are compared as whole RTP packets or parsed back. Expected
 * bytes are spelled out in hex, where spaces and bars only separate groups. The size limit given
 * to the packetizer covers the descriptor as well as the frame bytes, which decides the packet
 * counts here.
 */
#include "Media/RTP/RtpPacket.h"
#include "Media/Video/Vp8Descriptor.h"
#include "Media/Video/Vp8Packetizer.h"

#include "TestSupport/Hex.h"

#include <gtest/gtest.h>

using namespace Media::Video;
using TestSupport::hex;

namespace {

// The defaults describe a refused payload, so such rows stop after ok. A pictureId of -1 stands
// for none, and width and height stay 0 unless the payload starts a key frame.
struct ParseCase {
    const char* name;
    // In the first row 90 sets X and S, 80 announces a picture id, and A3 45 is 0x2345 with the
    // top bit marking the 15-bit form. The frame's 40 01 and b4 00 are little-endian: 0x0140 = 320
    // and 0x00b4 = 180.
    const char* bytes;
    bool ok;
    bool frameStart = false;
    bool keyFrame = false;
    int pictureId = -1;
    // Counts the bytes after the descriptor: the first row has 14 bytes, 4 of them descriptor,
    // which leaves 10.
    size_t payloadSize = 0;
    int width = 0;
    int height = 0;
};

// Payloads written by hand from RFC 7741 section 4.2 and the VP8 frame header layout.
const ParseCase kCases[] = {
    {"key frame start, 15-bit picture id", "90 80 A3 45 | 50 01 00 9d 01 2a 40 01 b4 00", true, true, true, 0x2345, 10,
     320, 180},
    {"delta frame start, P bit 1", "90 80 A3 46 | 51 02 00 11 22", true, true, false, 0x2346, 5},
    {"7-bit picture id", "90 80 05 | 51 00 00", true, true, false, 5, 3},
    {"continuation whose first byte has P = 0 is not a key frame", "80 80 A3 45 | 00", true, false, false, 0x2345, 1},
    {"one-byte continuation without extension", "00 | 42", true, false, false, -1, 1},
    {"start of partition 1 is no frame start", "91 80 A3 45 | 00 00 00", true, false, false, 0x2345, 3},
    {"every extension field", "90 F0 85 39 17 A4 | 51 00 00", true, true, false, 0x0539, 3},
    {"empty", "", false},
    {"X without its byte", "80", false},
    {"I without picture id", "80 80", false},
    {"M without the second byte", "80 80 85", false},
    {"L without TL0PICIDX", "80 40", false},
    {"T without its byte", "80 20", false},
    {"descriptor only", "90 80 A3 45", false},
    {"key frame with a bad start code", "10 | 50 01 00 9d 01 2b 40 01 b4 00", false},
};

} // namespace

TEST(Vp8Payload, ParsesHandWrittenDescriptors)
{
    for (const ParseCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const auto bytes = hex(c.bytes);
        Vp8Payload p;
        // A mismatch ends the whole test, so later rows are not tried; the trace names the row
        // that failed.
        ASSERT_EQ(parseVp8Payload(bytes.data(), bytes.size(), p), c.ok);
        // After a refusal the contents of p are not looked at.
        if (!c.ok) continue;
        EXPECT_EQ(p.frameStart, c.frameStart);
        EXPECT_EQ(p.keyFrame, c.keyFrame);
        EXPECT_EQ(p.descriptor.pictureId ? int(*p.descriptor.pictureId) : -1, c.pictureId);
        EXPECT_EQ(p.size, c.payloadSize);
        EXPECT_EQ(p.width, c.width);
        EXPECT_EQ(p.height, c.height);
    }
}

TEST(Vp8Payload, ReadsEveryExtensionField)
{
    // B0 is X, N and S; F0 announces all four extension fields. The last byte, A4, is binary 10 1
    // 00100: temporal id 2, layer sync set, key index 4.
    const auto bytes = hex("B0 F0 85 39 17 A4 | 51 00 00");
    Vp8Payload p;
    ASSERT_TRUE(parseVp8Payload(bytes.data(), bytes.size(), p));
    EXPECT_TRUE(p.descriptor.nonReference);
    EXPECT_EQ(p.descriptor.tl0PicIdx, 0x17);
    EXPECT_EQ(p.descriptor.temporalId, 2);
    EXPECT_TRUE(p.descriptor.layerSync);
    EXPECT_EQ(p.descriptor.keyIdx, 4);
    // Written back, the same bytes.
    std::vector<uint8_t> out;
    p.descriptor.write(out);
    EXPECT_EQ(out, hex("B0 F0 85 39 17 A4"));
    // One byte of flags, one of extension bits, two of picture id, one of TL0PICIDX and one shared
    // by the temporal id and key index.
    EXPECT_EQ(p.descriptor.size(), 6u);
}

TEST(Vp8Packetizer, WritesRtpPacketsByteForByte)
{
    // A key frame of 10 header bytes and 14 more, in payloads of at most 4 + 12 bytes.
    auto frame = hex("50 01 00 9d 01 2a 40 01 b4 00 | 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e");
    Vp8Descriptor d;
    d.pictureId = 0x2345;
    // The 24 frame bytes fill two payloads of 12 exactly. The cut ignores the frame's header: the
    // first payload takes its 10 bytes plus 01 02.
    const auto payloads = Vp8Packetizer::Packetize(frame.data(), frame.size(), d, 16);
    ASSERT_EQ(payloads.size(), 2u);
    Media::RTP::RtpPacket p;
    p.payloadType = 96;
    p.sequenceNumber = 0x1234;
    p.timestamp = 90000;
    p.ssrc = 0x11223344;
    p.payload = payloads[0];
    EXPECT_EQ(p.serialize(),
              hex("80 60 12 34 00 01 5f 90 11 22 33 44 | 90 80 A3 45 | 50 01 00 9d 01 2a 40 01 b4 00 01 02"));
    // The marker is the top bit of the second RTP byte, turning 60 (payload type 96) into e0.
    // Timestamp and SSRC stay, since both packets belong to one frame; the descriptor's first byte
    // drops from 90 to 80 because S marks the start only.
    p.marker = true;
    p.sequenceNumber = 0x1235;
    p.payload = payloads[1];
    EXPECT_EQ(p.serialize(),
              hex("80 e0 12 35 00 01 5f 90 11 22 33 44 | 80 80 A3 45 | 03 04 05 06 07 08 09 0a 0b 0c 0d 0e"));
}

TEST(Vp8Packetizer, BalancesSizesAndRefusesNoRoom)
{
    std::vector<uint8_t> frame(2500, 0x11);
    // Bit 0 is set, which means a delta frame, so the parser below expects no start code or
    // picture size.
    frame[0] = 0x51;
    Vp8Descriptor d;
    d.pictureId = 7;
    const auto payloads = Vp8Packetizer::Packetize(frame.data(), frame.size(), d, 1000);
    ASSERT_EQ(payloads.size(), 3u);
    // With 996 bytes of room per packet, 2500 bytes need three. They are spread evenly, 2500 = 3 *
    // 833 + 1, and the odd byte goes to the first. The descriptor takes 4 bytes even for picture
    // id 7, as it is written in the 15-bit form.
    EXPECT_EQ(payloads[0].size(), 4u + 834);
    EXPECT_EQ(payloads[1].size(), 4u + 833);
    EXPECT_EQ(payloads[2].size(), 4u + 833);
    for (size_t i = 0; i < payloads.size(); ++i) {
        Vp8Payload p;
        ASSERT_TRUE(parseVp8Payload(payloads[i].data(), payloads[i].size(), p));
        EXPECT_EQ(p.frameStart, i == 0);
    }
    // A limit of 4 is used up by the descriptor, so no frame byte would fit; the answer is an
    // empty list, as it is for an empty frame below.
    EXPECT_TRUE(Vp8Packetizer::Packetize(frame.data(), frame.size(), d, 4).empty());
    EXPECT_TRUE(Vp8Packetizer::Packetize(frame.data(), 0, d, 1000).empty());
}
