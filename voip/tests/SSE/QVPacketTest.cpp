/*
 * Checks the framing of packets and the cursor shape carried in them, against fixed bytes and
 * against damaged input. A packet is opened first, which checks its size and both magics, and only
 * then is the payload read as a shape, with checks of its own. Refusals are told apart by their
 * log text.
 */
#include "SSE/QVPacket.h"

#include "TestSupport/Hex.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

using qv::SSE::QVPacket;
using TestSupport::hex;

namespace {

bool logged(const TestSupport::LogCapture& log, const std::string& text)
{
    for (const auto& r : log.records())
        if (r.text.find(text) != std::string::npos) return true;
    return false;
}

} // namespace

TEST(QVPacket, CursorShapeRoundTripAndGoldenBytes)
{
    std::vector<uint8_t> bytes;
    QVPacket::writeCursorShape(bytes, 5, -2, {0x11, 0x22, 0x33});
    // Numbers are little-endian: start magic, type, image length, image, x, y, end magic, 27 bytes
    // here.
    EXPECT_EQ(bytes, hex("AA AA 00 00 52 04 00 00 03 00 00 00 11 22 33 05 00 00 00 FE FF FF FF BB BB 00 00"));
    QVPacket p;
    ASSERT_TRUE(p.open(bytes.data(), static_cast<uint32_t>(bytes.size())));
    EXPECT_EQ(p.type, QVPacket::kCursorShape);
    QVPacket::CursorShape shape;
    ASSERT_TRUE(p.getCursorShape(shape));
    EXPECT_EQ(shape.length, 3u);
    EXPECT_EQ(shape.image[2], 0x33);
    EXPECT_EQ(shape.x, 5);
    EXPECT_EQ(shape.y, -2);
    // A shrinking rewrite: an empty image gives 24 bytes.
    QVPacket::writeCursorShape(bytes, 0, 0, {});
    // The old 27 bytes are replaced, not appended to.
    EXPECT_EQ(bytes.size(), 24u);
}

TEST(QVPacket, RefusesBadFramesAndShortShapes)
{
    TestSupport::LogCapture log;
    QVPacket p;
    // Twelve bytes are the smallest frame: it opens, but has no payload to read a shape from.
    const auto empty = hex("AA AA 00 00 52 04 00 00 BB BB 00 00");
    ASSERT_TRUE(p.open(empty.data(), 12));
    EXPECT_EQ(p.payloadSize, 0u);
    QVPacket::CursorShape shape;
    EXPECT_FALSE(p.getCursorShape(shape));
    EXPECT_TRUE(logged(log, "too small data (0 bytes) for cursor shape"));

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* message;
    };
    const Case cases[] = {
        {"11 bytes", hex("AA AA 00 00 52 04 00 00 BB BB 00"), "too small bytes 11 for QV packet"},
        {"start", hex("AB AA 00 00 52 04 00 00 BB BB 00 00"), "bad start magic 0000AAAB"},
        {"padding after the end magic", hex("AA AA 00 00 52 04 00 00 BB BB 00 00 00"), "bad end magic"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(p.open(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()))) << c.name;
        EXPECT_TRUE(logged(log, c.message)) << c.name;
    }
    // Declared image lengths past what follows, one near 2^32.
    for (const char* length : {"04 00 00 00", "FC FF FF FF"}) {
        const auto bytes =
            hex(std::string("AA AA 00 00 52 04 00 00 ") + length + " 01 02 03 04 05 06 07 08 BB BB 00 00");
        ASSERT_TRUE(p.open(bytes.data(), static_cast<uint32_t>(bytes.size())));
        // A value that can't be left by chance shows that a refusal resets the length.
        shape.length = 99;
        EXPECT_FALSE(p.getCursorShape(shape));
        EXPECT_EQ(shape.length, 0u);
    }
    EXPECT_TRUE(logged(log, "too small data (12 bytes) for cursor shape (image size 4)"));
}
