/*
 * Checks the wire formats of RTP packets, RTCP compounds and telephone events, byte by byte where
 * the layout matters. Valid objects are serialized and parsed back, then compared field by field.
 * Malformed input is built from a small valid packet with one thing broken, and must give a
 * specific ParseError while leaving the output object as it was. A further test covers telling
 * RTCP from RTP by the second byte.
 */
#include "Media/RTP/RtpPacket.h"

#include "Media/RTP/RtcpPacket.h"
#include "Media/RTP/TelephoneEvent.h"

#include <gtest/gtest.h>

using namespace Media::RTP;

namespace {

// Takes ints so that numbers and character literals mix without casts; each value keeps only its
// low eight bits.
std::vector<uint8_t> bytes(std::initializer_list<int> list)
{
    std::vector<uint8_t> out;
    for (int b : list) out.push_back(uint8_t(b));
    return out;
}

// Sets every optional part at once. The high bits in the sequence number, timestamp and SSRC show
// up sign or byte order mistakes, and the extension is four bytes because its length goes on the
// wire in 32-bit words.
RtpPacket full()
{
    RtpPacket p;
    p.marker = true;
    p.payloadType = 9;
    p.sequenceNumber = 0xfffe;
    p.timestamp = 0x80000001u;
    p.ssrc = 0xdeadbeef;
    p.csrcs = {1, 0xffffffffu};
    p.hasExtension = true;
    p.extensionProfile = 0xbede;
    p.extension = {0x10, 0x7f, 0, 0};
    p.payload = {1, 2, 3, 4, 5};
    p.paddingSize = 3;
    return p;
}

} // namespace

TEST(RtpPacket, RoundTripKeepsEveryField)
{
    const RtpPacket p = full();
    const auto wire = p.serialize();
    // Fixed header 12, two CSRCs 8, extension header and data 4 + 4, payload 5, padding 3: 36
    // bytes.
    ASSERT_EQ(wire.size(), 12u + 8 + 8 + 5 + 3);
    // Version 2, padding bit, extension bit and a CSRC count of 2: 0xb2.
    EXPECT_EQ(wire[0], 0x80 | 0x20 | 0x10 | 2);
    EXPECT_EQ(wire[1], 0x80 | 9);
    RtpPacket q;
    ASSERT_EQ(RtpPacket::parse(wire.data(), wire.size(), q), ParseError::None);
    EXPECT_TRUE(q.marker);
    EXPECT_EQ(q.payloadType, 9);
    EXPECT_EQ(q.sequenceNumber, 0xfffe);
    EXPECT_EQ(q.timestamp, 0x80000001u);
    EXPECT_EQ(q.ssrc, 0xdeadbeefu);
    EXPECT_EQ(q.csrcs, p.csrcs);
    EXPECT_TRUE(q.hasExtension);
    EXPECT_EQ(q.extensionProfile, 0xbede);
    EXPECT_EQ(q.extension, p.extension);
    EXPECT_EQ(q.payload, p.payload);
    EXPECT_EQ(q.paddingSize, 3);
}

TEST(RtpPacket, MalformedPacketsAreRefused)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> wire;
        ParseError error;
    };
    const std::vector<uint8_t> header = bytes({0x80, 9, 0, 1, 0, 0, 0, 160, 0, 0, 0, 7});
    // Overwrites the start of the valid header with first, which must not exceed its 12 bytes, and
    // appends tail after it.
    auto with = [&](std::initializer_list<int> first, std::initializer_list<int> tail) {
        std::vector<uint8_t> w = header;
        size_t i = 0;
        for (int b : first) w[i++] = uint8_t(b);
        for (int b : tail) w.push_back(uint8_t(b));
        return w;
    };
    // Each length field claims more than is there: 0x82 announces two CSRCs, 8 bytes, but 4
    // follow; an extension length of 2 means 8 bytes, and again 4 follow. The last byte is the
    // padding count and includes itself, so 0 is invalid. In the last case the payload is empty
    // and that byte, 5, belongs to the extension.
    const std::vector<Case> cases = {
        {"empty", {}, ParseError::TooShort},
        {"short header", bytes({0x80, 9, 0, 1, 0, 0, 0, 160, 0, 0, 0}), ParseError::TooShort},
        {"version 1", with({0x40}, {1, 2}), ParseError::BadVersion},
        {"version 0", with({0x00}, {1, 2}), ParseError::BadVersion},
        {"CSRC count past the end", with({0x82}, {0, 0, 0, 1}), ParseError::CsrcPastEnd},
        {"15 CSRCs, none there", with({0x8f}, {}), ParseError::CsrcPastEnd},
        {"extension header cut", with({0x90}, {0xbe, 0xde}), ParseError::ExtensionPastEnd},
        {"extension length past the end", with({0x90}, {0xbe, 0xde, 0, 2, 1, 2, 3, 4}), ParseError::ExtensionPastEnd},
        {"extension length 0xffff", with({0x90}, {0xbe, 0xde, 0xff, 0xff}), ParseError::ExtensionPastEnd},
        {"padding larger than the payload", with({0xa0}, {1, 2, 9}), ParseError::BadPadding},
        {"padding count 0", with({0xa0}, {1, 2, 0}), ParseError::BadPadding},
        {"padding into the extension", with({0xb0}, {0xbe, 0xde, 0, 1, 1, 2, 3, 5}), ParseError::BadPadding},
    };
    for (const Case& c : cases) {
        RtpPacket p;
        // A marker value: a parse that fails must not have written to the output, not even cleared
        // it.
        p.payload = {42};
        EXPECT_EQ(RtpPacket::parse(c.wire.data(), c.wire.size(), p), c.error) << c.what;
        EXPECT_EQ(p.payload, std::vector<uint8_t>{42}) << c.what << ": output touched";
    }
}

TEST(RtpPacket, PaddingOfTheWholePayloadLeavesItEmpty)
{
    // Three bytes follow the header and the last says 3, so the padding takes them all; this is
    // the largest count still valid.
    const auto w = bytes({0xa0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 3});
    RtpPacket p;
    ASSERT_EQ(RtpPacket::parse(w.data(), w.size(), p), ParseError::None);
    EXPECT_TRUE(p.payload.empty());
}

TEST(RtpPacket, RtcpIsToldApartByPacketType)
{
    const auto sr = bytes({0x80, 200, 0, 6});
    const auto rtp = bytes({0x80, 0x80 | 9});
    // The top bit of the second byte is clear here; with it set, 72 would become 200, the sender
    // report type, and the two could not be told apart.
    const auto rtpMarkerPt72 = bytes({0x80, 72});
    EXPECT_TRUE(isRtcp(sr.data(), sr.size()));
    EXPECT_FALSE(isRtcp(rtp.data(), rtp.size()));
    EXPECT_FALSE(isRtcp(rtpMarkerPt72.data(), rtpMarkerPt72.size()));
}

TEST(RtcpPacket, SenderReportWithCnameAndByeRoundTrips)
{
    RtcpPacket r;
    r.senderSsrc = 0x11223344;
    r.senderInfo = SenderInfo{0x0102030405060708ull, 16000, 250, 40000};
    // The cumulative loss is a signed 24-bit field: -3 checks the sign extension on parsing, and
    // 0x7fffff in the next block is its largest value.
    r.reportBlocks.push_back({0xaabbccdd, 12, -3, 0x10005, 77, 0x03040506, 65536});
    r.reportBlocks.push_back({5, 255, 0x7fffff, 1, 2, 3, 4});
    r.cname = "user@host";
    r.byeSsrcs = {0x11223344};
    const auto wire = r.serialize();
    ASSERT_EQ(wire.size() % 4, 0u);
    // The sender info makes the first packet a sender report, type 200.
    EXPECT_EQ(wire[1], 200);
    RtcpPacket q;
    ASSERT_EQ(RtcpPacket::parse(wire.data(), wire.size(), q), ParseError::None);
    EXPECT_EQ(q.senderSsrc, r.senderSsrc);
    ASSERT_TRUE(q.senderInfo);
    EXPECT_EQ(q.senderInfo->ntpTimestamp, r.senderInfo->ntpTimestamp);
    EXPECT_EQ(q.senderInfo->rtpTimestamp, 16000u);
    EXPECT_EQ(q.senderInfo->packetCount, 250u);
    EXPECT_EQ(q.senderInfo->octetCount, 40000u);
    ASSERT_EQ(q.reportBlocks.size(), 2u);
    EXPECT_EQ(q.reportBlocks[0].ssrc, 0xaabbccddu);
    EXPECT_EQ(q.reportBlocks[0].fractionLost, 12);
    EXPECT_EQ(q.reportBlocks[0].cumulativeLost, -3);
    EXPECT_EQ(q.reportBlocks[0].extendedHighestSequence, 0x10005u);
    EXPECT_EQ(q.reportBlocks[0].jitter, 77u);
    EXPECT_EQ(q.reportBlocks[0].lastSenderReport, 0x03040506u);
    EXPECT_EQ(q.reportBlocks[0].delaySinceLastSenderReport, 65536u);
    EXPECT_EQ(q.reportBlocks[1].cumulativeLost, 0x7fffff);
    EXPECT_EQ(q.cname, "user@host");
    EXPECT_EQ(q.byeSsrcs, r.byeSsrcs);
}

TEST(RtcpPacket, ReceiverReportWithoutBlocksRoundTrips)
{
    RtcpPacket r;
    r.senderSsrc = 9;
    r.cname = "abc"; // 4 + 2 + 3 + null = 10, padded to 12
    const auto wire = r.serialize();
    // The receiver report takes 8 bytes, the SDES header 4 and its padded chunk 12.
    EXPECT_EQ(wire.size(), 8u + 4 + 12);
    RtcpPacket q;
    ASSERT_EQ(RtcpPacket::parse(wire.data(), wire.size(), q), ParseError::None);
    EXPECT_FALSE(q.senderInfo);
    EXPECT_TRUE(q.reportBlocks.empty());
    EXPECT_EQ(q.cname, "abc");
}

TEST(RtcpPacket, MalformedCompoundsAreRefused)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> wire;
        ParseError error;
    };
    // The RTCP length field counts 32-bit words less one, so 1 stands for these 8 bytes.
    const std::vector<uint8_t> rr = bytes({0x80, 201, 0, 1, 0, 0, 0, 9});
    // Puts the broken part behind a valid report, so the parser must get past the first packet to
    // find it.
    auto rrThen = [&](std::initializer_list<int> tail) {
        std::vector<uint8_t> w = rr;
        for (int b : tail) w.push_back(uint8_t(b));
        return w;
    };
    // A report count of 1 needs a 24-byte block that the body lacks. The SDES item of length 9 has
    // two bytes left; the one of length 2 fills the body exactly and leaves no room for the ending
    // null. Type 72 is refused, whereas unknown types such as 204 are skipped.
    const std::vector<Case> cases = {
        {"empty", {}, ParseError::TooShort},
        {"short", bytes({0x80, 201, 0, 1}), ParseError::TooShort},
        {"version 1", bytes({0x40, 201, 0, 1, 0, 0, 0, 9}), ParseError::BadVersion},
        {"length longer than the data", bytes({0x80, 201, 0, 2, 0, 0, 0, 9}), ParseError::BadLength},
        {"length 0xffff", bytes({0x80, 201, 0xff, 0xff, 0, 0, 0, 9}), ParseError::BadLength},
        {"report count past the body", bytes({0x81, 201, 0, 1, 0, 0, 0, 9}), ParseError::BadLength},
        {"SR without sender info", bytes({0x80, 200, 0, 1, 0, 0, 0, 9}), ParseError::BadLength},
        {"starts with SDES", bytes({0x81, 202, 0, 1, 0, 0, 0, 9}), ParseError::BadFirstPacket},
        {"starts with BYE", bytes({0x81, 203, 0, 1, 0, 0, 0, 9}), ParseError::BadFirstPacket},
        {"trailing bytes", rrThen({0x81, 203}), ParseError::BadLength},
        {"second packet length lies", rrThen({0x81, 203, 0, 5, 0, 0, 0, 9}), ParseError::BadLength},
        {"BYE count past the body", rrThen({0x82, 203, 0, 1, 0, 0, 0, 9}), ParseError::BadLength},
        {"SDES item past the body", rrThen({0x81, 202, 0, 2, 0, 0, 0, 9, 1, 9, 'a', 'b'}), ParseError::BadLength},
        {"SDES without null item", rrThen({0x81, 202, 0, 2, 0, 0, 0, 9, 1, 2, 'a', 'b'}), ParseError::BadLength},
        {"padding larger than the body", bytes({0xa0, 201, 0, 1, 0, 0, 0, 9}), ParseError::BadPadding},
        {"RTP payload type in a compound", rrThen({0x80, 72, 0, 0}), ParseError::BadPayloadType},
    };
    for (const Case& c : cases) {
        RtcpPacket q;
        // Differs from the SSRC 9 on the wire, so an early write to the output would be seen.
        q.senderSsrc = 42;
        EXPECT_EQ(RtcpPacket::parse(c.wire.data(), c.wire.size(), q), c.error) << c.what;
        EXPECT_EQ(q.senderSsrc, 42u) << c.what << ": output touched";
    }
}

TEST(RtcpPacket, UnknownPacketTypesAreSkipped)
{
    // RR, then an APP packet (204) and a transport feedback packet (205).
    const auto w = bytes({0x80, 201, 0,   1,   0,    0,   0, 9, 0x80, 204, 0, 2, 0, 0, 0, 9,
                          'n',  'a', 'm', 'e', 0x81, 205, 0, 2, 0,    0,   0, 9, 0, 0, 0, 1});
    // Both extra packets have length 2, 12 bytes each, so skipping by the length field ends
    // exactly at byte 32.
    RtcpPacket q;
    ASSERT_EQ(RtcpPacket::parse(w.data(), w.size(), q), ParseError::None);
    EXPECT_EQ(q.senderSsrc, 9u);
}

TEST(TelephoneEvent, RoundTripAndShortPayload)
{
    TelephoneEvent e{11, true, 10, 1280};
    const auto wire = e.serialize();
    // 0x8a is the end bit 0x80 with volume 10; the duration 1280 is 0x0500, high byte first.
    EXPECT_EQ(wire, bytes({11, 0x8a, 0x05, 0x00}));
    TelephoneEvent q;
    ASSERT_EQ(TelephoneEvent::parse(wire.data(), wire.size(), q), ParseError::None);
    EXPECT_EQ(q.event, 11);
    EXPECT_TRUE(q.end);
    EXPECT_EQ(q.volume, 10);
    EXPECT_EQ(q.duration, 1280);
    // The payload is four bytes, so three are refused.
    EXPECT_EQ(TelephoneEvent::parse(wire.data(), 3, q), ParseError::TooShort);
}
