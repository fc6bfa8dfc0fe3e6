// The RTP fixed-header reader and writer.
#include "MTE/RTPHeader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Parses and writes RTP headers on literal byte arrays, so that each field's place and byte order
// is fixed by the test. Refusals come back as error values, whose text parseError() returns, or an
// empty string when the parse succeeds.
std::string parseError(std::vector<uint8_t> bytes)
{
    qv::MTE::RTPHeader h;
    auto parsed = h.parse(bytes.data(), static_cast<uint32_t>(bytes.size()));
    return parsed ? "" : qv::MTE::toString(parsed.error());
}

TEST(RTPHeaderTest, ParseTable)
{
    std::vector<uint8_t> twelve{0x80, 0xE5, 0x12, 0x34, 0, 0, 0x01, 0x00, 0xDE, 0xAD, 0xBE, 0xEF};
    qv::MTE::RTPHeader h;
    ASSERT_TRUE(h.parse(twelve.data(), 12));
    // 0xE5 is the marker bit 0x80 plus type 0x65; the parser strips the marker.
    EXPECT_EQ(h.payloadType, 0x65);
    EXPECT_EQ(h.sequenceNumber, 0x1234);
    EXPECT_EQ(h.timestamp, 0x100u);
    EXPECT_EQ(h.ssrc, 0xDEADBEEFu);
    EXPECT_EQ(h.payload, nullptr);
    auto thirteen = twelve;
    thirteen.push_back(7);
    ASSERT_TRUE(h.parse(thirteen.data(), 13));
    EXPECT_EQ(h.payloadSize, 1u);
    EXPECT_EQ(*h.payload, 7);

    EXPECT_EQ(parseError({0x80, 0, 0}), "wrong RTP header size");
    EXPECT_EQ(parseError({0x40, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), "wrong RTP header version");
    EXPECT_EQ(parseError({0xC0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), "wrong RTP header version");
    // The low four bits of 0x82 announce 2 CSRCs: 12 + 2 * 4 = 20 bytes needed, 16 given.
    EXPECT_EQ(parseError({0x82, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}), "wrong RTP packet size");
}

TEST(RTPHeaderTest, SerializeWritesCsrcsOrThrows)
{
    qv::MTE::RTPHeader h;
    h.payloadType = 0x80 | 9;
    h.sequenceNumber = 0xABCD;
    h.timestamp = 0x01020304;
    h.ssrc = 0x05060708;
    h.csrcs = {0x1238, 0x4562};
    uint8_t out[20];
    ASSERT_EQ(h.serialize(out, sizeof(out)).valueOr(0u), 20u);
    const uint8_t expected[20] = {0x82, 0x89, 0xAB, 0xCD, 1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0x12, 0x38, 0, 0, 0x45, 0x62};
    EXPECT_EQ(std::memcmp(out, expected, 20), 0);
    h.csrcs.push_back(1);
    auto refused = h.serialize(out, sizeof(out));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), qv::MTE::Error::BufferTooSmall);
    // The third CSRC needs 24 bytes; the first byte is already rewritten with the new count when
    // the call refuses, so the buffer does not stay untouched.
    EXPECT_EQ(out[0], 0x83);
}

} // namespace
