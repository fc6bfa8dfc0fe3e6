/*
 * Drives a decoder through its public calls: a parameter record fixes the image size and tile
 * grid, numbered blocks are decoded into it, and getFrame yields pixels and the content box. Most
 * checks read the image through the pixel helper, which itself calls getFrame and so has that
 * call's effects. The first block of a frame stays pending until getFrame or a closing call, so
 * the order of these calls matters. The clear-screen requests live in process-wide settings and
 * are used up by the decoder that serves them.
 */
#include "QVCodec/ScreenDecoderImpl.h"
#include "QVCodec/ScreenEncoderImpl.h"

#include "QVCodec/CodecSettings.h"
#include "QVCodec/Params.h"

#include "CodecTestSupport.h"
#include "TestSupport/Hex.h"

#include <gtest/gtest.h>

#include <cstring>

using TestSupport::hex;

namespace {

// 64x32 image of two 32x32 tiles, quality 3, depth 5.
const std::vector<uint8_t> kParams = QVCodec::Params{64, 32, 32, 3, 5}.write();
const std::vector<uint8_t> kTransparent = hex("00 01");
const std::vector<uint8_t> kColour = hex("00 04 22 1B"); // 24, 16, 8, 255

// Not a passive read: getFrame first composes a pending tile and serves a pending clear request,
// and several tests rely on that. The value has the first byte in memory as its lowest on a
// little-endian machine, so bytes 24, 16, 8, 255 read as 0xFF081018.
uint32_t pixel(QVCodec::ScreenDecoderImpl& d, int32_t x, int32_t y)
{
    uint8_t* p = nullptr;
    int32_t stride = 0;
    d.getFrame(&p, &stride, nullptr, nullptr, nullptr);
    uint32_t v;
    std::memcpy(&v, p + y * stride + 4 * x, 4);
    return v;
}

// A payload of one opaque colour in the same layout as kColour.
std::vector<uint8_t> colourPayload(uint8_t blue)
{
    // The first colour field takes the low five bits of the argument, highest bit first. At depth
    // 5 a field is shifted up by three, so 1 decodes to 8 and shows as 0x080000 in the pixel
    // value, while 3 gives 0x180000.
    std::string b = "0 000 0000000001 ";
    for (int32_t i = 4; i >= 0; --i) b += (blue >> i) & 1 ? '1' : '0';
    return CodecTest::bits(b + " 00010 00011 0");
}

} // namespace

TEST(ScreenDecoder, FirstBlockOpensTheFrameWithTheWholeImage)
{
    QVCodec::ScreenDecoderImpl d;
    ASSERT_TRUE(d.setParams(kParams));
    QVCodec::Rect rect, tile;
    // Block 0 is tile 0 of frame 0. Opening a frame returns true and reports the whole image as
    // the changed rectangle, next to the tile's own.
    EXPECT_TRUE(d.decodeBlock(0, kColour, &rect, &tile));
    EXPECT_EQ(rect, (QVCodec::Rect{0, 0, 64, 32}));
    EXPECT_EQ(tile, (QVCodec::Rect{0, 0, 32, 32}));
    EXPECT_EQ(d.frameNumber(), 0);
    // Later blocks of the frame are composed at once.
    EXPECT_FALSE(d.decodeBlock(1, kColour, &rect, &tile));
    EXPECT_EQ(pixel(d, 40, 3), 0xFF081018u);
    // The pending first tile reaches the image by getFrame.
    EXPECT_EQ(pixel(d, 3, 3), 0xFF081018u);
}

TEST(ScreenDecoder, OlderPayloadsAreDroppedInSerialOrder)
{
    QVCodec::ScreenDecoderImpl d;
    ASSERT_TRUE(d.setParams(kParams));
    EXPECT_TRUE(d.decodeBlock(QVCodec::blockId(0, 10), colourPayload(1), nullptr, nullptr));
    // Frame 9 arrives after frame 10, so its payload must not reach the image: the pixel still
    // shows colour 1 as 0x08.
    EXPECT_FALSE(d.decodeBlock(QVCodec::blockId(0, 9), colourPayload(2), nullptr, nullptr));
    EXPECT_EQ(pixel(d, 0, 0) & 0xFF0000, 0x080000u);
    // The same frame number decodes again and replaces the tile.
    d.decodeBlock(QVCodec::blockId(0, 10), colourPayload(3), nullptr, nullptr);
    EXPECT_EQ(pixel(d, 0, 0) & 0xFF0000, 0x180000u);
    // 65535 then 0: the second is newer.
    QVCodec::ScreenDecoderImpl w;
    // A fresh decoder is needed, since the first one already stands at frame 10 and would judge
    // the next numbers against that.
    ASSERT_TRUE(w.setParams(kParams));
    EXPECT_TRUE(w.decodeBlock(QVCodec::blockId(1, 65535), colourPayload(1), nullptr, nullptr));
    QVCodec::Rect rect;
    // A plain numeric compare would drop frame 0 as older than 65535. The true result shows that
    // it opened a new frame.
    EXPECT_TRUE(w.decodeBlock(QVCodec::blockId(1, 0), colourPayload(4), &rect, nullptr));
    EXPECT_EQ(w.frameNumber(), 0);
    // Column 33 lies in tile 1, which starts at x = 32; colour 4 becomes 4 << 3 = 0x20.
    EXPECT_EQ(pixel(w, 33, 0) & 0xFF0000, 0x200000u);
}

TEST(ScreenDecoder, ContentBoxFollowsOpaqueTilesAndClosingCall)
{
    QVCodec::ScreenDecoderImpl d;
    ASSERT_TRUE(d.setParams(kParams));
    d.decodeBlock(QVCodec::blockId(0, 1), kColour, nullptr, nullptr);
    d.decodeBlock(QVCodec::blockId(1, 1), kTransparent, nullptr, nullptr);
    std::vector<QVCodec::Rect> rects;
    d.getFrame(nullptr, nullptr, nullptr, nullptr, &rects);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0], (QVCodec::Rect{0, 0, 32, 32}));
    // The tile turns transparent: the box is empty.
    d.decodeBlock(QVCodec::blockId(0, 2), kTransparent, nullptr, nullptr);
    QVCodec::Rect rect, tile;
    // A null payload of length 0 is the closing call: it carries no tile of its own but finishes
    // the pending one, tile 0 of frame 2, and reports that tile's rectangle.
    EXPECT_TRUE(d.decodeBlock(0, nullptr, 0, &rect, &tile));
    EXPECT_EQ(tile, (QVCodec::Rect{0, 0, 32, 32}));
    // The list still holds the earlier box here, so the empty rectangle shows that getFrame
    // overwrites old contents. The return value is the box's height, hence 0.
    EXPECT_EQ(d.getFrame(nullptr, nullptr, nullptr, nullptr, &rects), 0);
    EXPECT_EQ(rects[0], QVCodec::Rect{});
}

// The box must follow pixels rather than tiles. With 32 pixel tiles the screen has 3 x 2 of them,
// the last column 3 wide and the last row 9 high. The case at 31,30 sized 3x5 crosses both tile
// borders and so touches four tiles, and the one at 61,1 ends exactly at 67 and 41.
TEST(ScreenDecoder, ContentBoxBoundsTheOpaquePixelsExactly)
{
    // One opaque rectangle on a transparent 67x41 screen (partial tiles at the edges), at odd places.
    const QVCodec::Rect cases[] = {{5, 3, 18, 7}, {0, 0, 1, 1}, {31, 30, 3, 5}, {61, 1, 6, 40}, {2, 33, 65, 2}, {0, 0, 67, 41}};
    for (const QVCodec::Rect& c : cases) {
        QVCodec::ScreenEncoderImpl enc;
        enc.setThreads(1);
        enc.setSize(67, 41);
        std::vector<uint8_t> params;
        enc.getParams(params);
        CodecTest::Picture pic(67, 41);
        pic.fill(c.x, c.y, c.width, c.height, 200, 100, 50);
        enc.encodeFrame(pic.pixels.data(), pic.stride(), {});
        QVCodec::ScreenDecoderImpl d;
        // The decoder takes the encoder's own record, so both agree on the grid and depth before a
        // block is passed.
        ASSERT_TRUE(d.setParams(params));
        uint32_t id;
        std::vector<uint8_t> bytes;
        while (enc.nextBlock(&id, bytes)) d.decodeBlock(id, bytes, nullptr, nullptr);
        std::vector<QVCodec::Rect> rects;
        // The content box's height is the answer too.
        EXPECT_EQ(d.getFrame(nullptr, nullptr, nullptr, nullptr, &rects), c.height);
        ASSERT_EQ(rects.size(), 1u);
        EXPECT_EQ(rects[0], c) << c.x << "," << c.y << " " << c.width << "x" << c.height;
        // Only alpha is compared inside the rectangle, so the check does not depend on how the
        // colour was coded. The pixel to its left must be wholly zero.
        EXPECT_EQ(pixel(d, c.x, c.y) >> 24, 0xFFu);
        if (c.x > 0) {
            EXPECT_EQ(pixel(d, c.x - 1, c.y), 0u);
        }
    }
}

TEST(ScreenDecoder, BadPayloadKeepsTheTileAndBadInputIsRefused)
{
    QVCodec::ScreenDecoderImpl d;
    ASSERT_TRUE(d.setParams(kParams));
    d.decodeBlock(QVCodec::blockId(0, 1), kColour, nullptr, nullptr);
    // The payload stops after the first two of kColour's four bytes. Tile 0 must keep what frame 1
    // drew.
    EXPECT_FALSE(d.decodeBlock(QVCodec::blockId(0, 2), hex("00 04"), nullptr, nullptr));
    EXPECT_EQ(pixel(d, 5, 5), 0xFF081018u);
    EXPECT_FALSE(d.decodeBlock(QVCodec::blockId(2, 2), kColour, nullptr, nullptr)); // beyond the grid
    // Each record breaks one rule: tile size 81, width 0, an oversized image, depth 4. A refused
    // record must leave the running decoder alone, so its width and pixels are checked afterwards.
    for (const auto& record : {QVCodec::Params{64, 32, 81, 3, 5}.write(), QVCodec::Params{0, 32, 32, 3, 5}.write(),
                               QVCodec::Params{65535, 65535, 1, 3, 5}.write(), QVCodec::Params{64, 32, 32, 3, 4}.write()}) {
        EXPECT_FALSE(d.setParams(record));
    }
    EXPECT_EQ(d.width(), 64);
    EXPECT_EQ(pixel(d, 5, 5), 0xFF081018u);
}

// A record asks for no image larger than a sender's largest screen (7680 x 4320 either way round):
// 8192 x 8192 or 65535 x 1024 would cost each viewer up to 256 MiB.
TEST(ScreenDecoder, ImageSizesAreBoundByTheLargestScreen)
{
    // The bound is on the sides and not on the area: 7681 x 64 has few pixels and is still
    // refused. The long side may reach 7680 and the short side 4320, in either orientation.
    const struct {
        int32_t width, height, tile;
        bool taken;
    } cases[] = {{7680, 4320, 80, true}, {4320, 7680, 80, true}, {8192, 8192, 80, false},
                 {65535, 1024, 80, false}, {7681, 64, 80, false}, {7680, 4321, 80, false}};
    for (const auto& c : cases) {
        QVCodec::ScreenDecoderImpl d;
        EXPECT_EQ(d.setParams(QVCodec::Params{c.width, c.height, c.tile, 3, 5}.write()), c.taken)
            << c.width << "x" << c.height;
    }
}

TEST(ScreenDecoder, ClearScreenRequestServesOneDecoder)
{
    QVCodec::ScreenDecoderImpl a, b;
    ASSERT_TRUE(a.setParams(kParams));
    ASSERT_TRUE(b.setParams(kParams));
    QVCodec::CodecSettings::clearScreenColor = 0xFF00FF00u;
    QVCodec::CodecSettings::clearScreenPending = true;
    // Reading the first decoder serves the request and lowers the flag, so the second keeps its
    // zero image. Swapping the two reads would swap the results. The last pixel is read to show
    // that the fill reaches the end.
    EXPECT_EQ(pixel(a, 63, 31), 0xFF00FF00u);
    EXPECT_EQ(pixel(b, 63, 31), 0u);
    EXPECT_FALSE(QVCodec::CodecSettings::clearScreenPending.load());
}

TEST(ScreenDecoder, ClearScreenRequestFillsTheWholeFrameBufferWithItsPadding)
{
    QVCodec::ScreenDecoderImpl d;
    // With false as the last argument the test supplies the image memory itself through
    // setFrameBuffer.
    ASSERT_TRUE(d.setParams(kParams.data(), kParams.size(), false));
    const int32_t stride = 64 * 4 + 8; // two pixels of padding a row
    std::vector<uint8_t> buffer(static_cast<size_t>(stride) * 32, 0);
    d.setFrameBuffer(buffer.data(), stride);
    QVCodec::CodecSettings::clearScreenColor = 0xFF0000FFu;
    QVCodec::CodecSettings::clearScreenPending = true;
    d.getFrame(nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_FALSE(QVCodec::CodecSettings::clearScreenPending.load());
    // The walk covers the buffer and not just the image: 264 x 32 bytes are 2112 pixels, of which
    // the image takes 2048 and the row padding 64.
    for (size_t i = 0; i < buffer.size(); i += 4) {
        uint32_t v;
        std::memcpy(&v, buffer.data() + i, 4);
        ASSERT_EQ(v, 0xFF0000FFu) << "byte " << i;
    }
}
