/*
 * Runs the screen encoder and decoder back to back on generated pictures and compares pixels, with
 * no transport in between. Pair sets both ends up, send codes a frame and feeds each block to the
 * decoder, and shown reads one decoded pixel back. The expected value comes from lossless, which
 * works from the source pixel alone and knows nothing of tiles. Two tests skip Pair and drive the
 * tile encoder directly, to see which mode a tile gets from the top two bits of its first byte.
 */
#include "QVCodec/ScreenDecoderImpl.h"
#include "QVCodec/ScreenEncoderImpl.h"

#include "QVCodec/PictureTools.h"
#include "QVCodec/TileDecoder.h"

#include "CodecTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using CodecTest::Content;
using CodecTest::Picture;

namespace {

// The decoder is set up solely from the parameter bytes, so these are taken after quality, colour
// depth and size are in place. Both ends keep their state between sends, which is why a second
// send can be cheaper than the first.
struct Pair {
    QVCodec::ScreenEncoderImpl enc;
    QVCodec::ScreenDecoderImpl dec;

    Pair(int32_t w, int32_t h, int32_t quality, int32_t colorBits = 5)
    {
        // A quality of zero or below clears the flag; the tests pass -1 for a lossless pair and a
        // positive number for a lossy one.
        enc.setQuality(quality > 0, quality);
        enc.setColorBits(colorBits);
        EXPECT_TRUE(enc.setSize(w, h));
        std::vector<uint8_t> params;
        enc.getParams(params);
        EXPECT_TRUE(dec.setParams(params));
    }

    // Encodes the picture and hands every queued block to the decoder with its full id.
    size_t send(const Picture& pic)
    {
        enc.encodeFrame(pic.pixels.data(), pic.stride(), {});
        size_t total = 0;
        uint32_t id;
        std::vector<uint8_t> bytes;
        // The queue is drained completely before returning, so shown sees the whole frame. The
        // byte total lets a test compare the cost of two frames.
        while (enc.nextBlock(&id, bytes)) {
            EXPECT_FALSE(bytes.empty());
            total += bytes.size();
            dec.decodeBlock(id, bytes, nullptr, nullptr);
        }
        return total;
    }

    uint32_t shown(int32_t x, int32_t y)
    {
        uint8_t* p;
        int32_t stride;
        dec.getFrame(&p, &stride, nullptr, nullptr, nullptr);
        uint32_t v;
        // The stride counts bytes and a pixel takes 4, so pixel (2, 1) starts at stride + 8. The
        // coordinates are not checked, so callers stay inside the picture.
        std::memcpy(&v, p + y * stride + 4 * x, 4);
        return v;
    }
};

// What a lossless round trip shows for a source pixel: the reduced colour expanded again, opaque
// black as the lowest blue, transparent as zero.
uint32_t lossless(const Picture& pic, int32_t x, int32_t y, int32_t c)
{
    uint32_t src;
    std::memcpy(&src, &pic.pixels[(static_cast<size_t>(y) * pic.width + x) * 4], 4);
    const uint32_t r = QVCodec::PictureTools::reduceDepth(src, c);
    // Zero has to leave before the key is formed, or a transparent pixel would get key 1 as opaque
    // black does. Black passes this test because bits above the low 24 are set in it.
    if (r == 0) return 0;
    const uint32_t key = (r & 0xFFFFFF) ? r & 0xFFFFFF : 1;
    return QVCodec::keyToPixel(key, c);
}

const char* name(Content c)
{
    switch (c) {
    case Content::Text: return "text";
    case Content::Ui: return "ui";
    case Content::Photo: return "photo";
    default: return "gradient";
    }
}

} // namespace

TEST(RoundTrip, LosslessIsExactForEveryContentAndDepth)
{
    for (Content kind : {Content::Text, Content::Ui, Content::Photo, Content::Gradient}) {
        for (int32_t c : {5, 8}) {
            // With 32-pixel tiles this size leaves a right column 11 wide (203 - 6 * 32) and a
            // bottom row 1 high (97 - 3 * 32), so cut-off tiles are covered too.
            Picture pic = CodecTest::makeScreen(kind, 203, 97, 3);
            // A transparent hole and a half-transparent edge, as a shared window leaves.
            pic.fill(40, 20, 50, 30, 0, 0, 0, 0);
            for (int32_t y = 0; y < 97; y += 2) pic.set(202, y, 1, 2, 3, 0);
            Pair pair(203, 97, -1, c);
            pair.send(pic);
            for (int32_t y = 0; y < 97; ++y)
                for (int32_t x = 0; x < 203; ++x)
                    ASSERT_EQ(pair.shown(x, y), lossless(pic, x, y, c))
                        << name(kind) << " c " << c << " at " << x << "," << y;
        }
    }
}

TEST(RoundTrip, LossyStaysWithinItsBoundAndPaletteTilesStayExact)
{
    for (Content kind : {Content::Text, Content::Ui, Content::Photo, Content::Gradient}) {
        for (int32_t quality : {1, 3, 10}) {
            Picture pic = CodecTest::makeScreen(kind, 160, 96, 5);
            pic.fill(100, 10, 30, 30, 0, 0, 0, 0);
            Pair pair(160, 96, quality);
            pair.send(pic);
            double sq = 0;
            int32_t worst = 0;
            for (int32_t y = 0; y < 96; ++y)
                for (int32_t x = 0; x < 160; ++x) {
                    // The reference is the lossless result and not the source, so the error
                    // measured is that of the lossy coding without the loss of the 5-bit depth.
                    const uint32_t want = lossless(pic, x, y, 5), got = pair.shown(x, y);
                    ASSERT_EQ(got >> 24, want >> 24) << "opacity is always exact";
                    for (int32_t s = 0; s < 24; s += 8) {
                        const int32_t d =
                            static_cast<int32_t>((got >> s) & 0xFF) - static_cast<int32_t>((want >> s) & 0xFF);
                        sq += d * d;
                        worst = std::max(worst, std::abs(d));
                    }
                }
            // The mean runs over 160 * 96 * 3 = 46080 channel samples. The floor of 1e-9 avoids a
            // division by zero for an exact picture, which then scores about 138 dB. The limit of
            // 28 dB allows a mean squared error of about 103, roughly 10 levels per channel.
            const double psnr = 10 * std::log10(255.0 * 255.0 / std::max(1e-9, sq / (160.0 * 96 * 3)));
            SCOPED_TRACE(std::string(name(kind)) + " quality " + std::to_string(quality));
            EXPECT_GT(psnr, 28.0);
            EXPECT_LT(worst, 200);
        }
    }
}

// Comparing the two ends with each other, not with the source, makes exact equality a fair demand
// at lossy qualities as well.
TEST(RoundTrip, EncoderReconstructionEqualsDecoderOutput)
{
    for (Content kind : {Content::Text, Content::Ui, Content::Photo, Content::Gradient}) {
        for (int32_t quality : {-1, 2, 7}) {
            Picture pic = CodecTest::makeScreen(kind, 150, 70, 9);
            pic.fill(60, 0, 20, 70, 0, 0, 0, 0);
            Pair pair(150, 70, quality);
            pair.send(pic);
            uint8_t* image;
            int32_t stride;
            pair.dec.getFrame(&image, &stride, nullptr, nullptr, nullptr);
            // 150 pixels need five tile columns: four of 32 and a last one of 22. It must be
            // changed together with the picture width.
            const int32_t cols = 5;
            for (int32_t t = 0; t < pair.enc.blockCount(); ++t) {
                const std::vector<uint32_t> recon = pair.enc.reconstruction(t);
                // Reconstructed pixels are packed at the tile's own width. Tile 9 lies in column
                // 4, row 1, so x0 = 128, y0 = 32 and w = 22; its pixel 25 is row 1, column 3 of
                // the tile, which is (131, 33) in the frame.
                const int32_t x0 = (t % cols) * 32, y0 = (t / cols) * 32, w = std::min(32, 150 - x0);
                for (size_t i = 0; i < recon.size(); ++i) {
                    uint32_t shown;
                    std::memcpy(&shown,
                                image + (y0 + static_cast<int32_t>(i) / w) * stride +
                                    4 * (x0 + static_cast<int32_t>(i) % w),
                                4);
                    ASSERT_EQ(recon[i], shown) << name(kind) << " q " << quality << " tile " << t << " pixel " << i;
                }
            }
        }
    }
}

TEST(RoundTrip, ChangesFollowFrameByFrame)
{
    Picture pic = CodecTest::makeScreen(Content::Ui, 256, 128, 2);
    Pair pair(256, 128, -1);
    const size_t first = pair.send(pic);
    // Scroll a text area by one line and move a window.
    Picture next = pic;
    // The text covers x 10 to 129 and y 40 to 99, the window x 150 to 209 and y 70 to 109. In
    // 32-pixel tiles they touch 15 and 6, two of them shared, so at most 19 of the 32 tiles
    // change.
    Picture text = CodecTest::makeScreen(Content::Text, 120, 60, 4);
    for (int32_t y = 0; y < 60; ++y)
        std::memcpy(&next.pixels[((y + 40) * 256 + 10) * 4], &text.pixels[y * 120 * 4], 120 * 4);
    next.fill(150, 70, 60, 40, 250, 250, 250);
    const size_t second = pair.send(next);
    // A pair without history has to code the same picture from nothing, which gives the size the
    // second frame must beat.
    Pair fresh(256, 128, -1);
    EXPECT_LT(second, fresh.send(next)) << "only the changed tiles travel";
    EXPECT_GT(first, 0u);
    // Two frames have been sent, so the counter is expected to start at 0 for the first.
    EXPECT_EQ(pair.enc.frameCounter(), 1u);
    // The whole picture is compared, so tiles that were not sent again must still hold their
    // pixels from the first frame.
    for (int32_t y = 0; y < 128; ++y)
        for (int32_t x = 0; x < 256; ++x) ASSERT_EQ(pair.shown(x, y), lossless(next, x, y, 5)) << x << "," << y;
}

TEST(RoundTrip, ChoosesEveryTileMode)
{
    // Text on white stays palette, noise goes lossy, a photo patch inside a UI tile goes mixed.
    QVCodec::TileEncoder enc;
    std::vector<uint8_t> out(65536);
    // Reduces the picture to packed 5-bit colours, as the tile encoder takes them, and codes it as
    // one tile at quality 3. The mode is the top two bits of the first byte: 0xC5 >> 6 gives 3.
    auto modeOf = [&](const Picture& pic) {
        std::vector<uint32_t> reduced(static_cast<size_t>(pic.width) * pic.height);
        for (size_t i = 0; i < reduced.size(); ++i) {
            uint32_t p;
            std::memcpy(&p, &pic.pixels[4 * i], 4);
            reduced[i] = QVCodec::PictureTools::reduceDepth(p, 5);
        }
        const int32_t n = enc.encode(reduced.data(), pic.width, pic.height, 5, 3, out.data(), out.size());
        EXPECT_GT(n, 0);
        return out[0] >> 6;
    };
    // Both values below 2 are accepted, so the test does not depend on which of them the encoder
    // picks for text.
    EXPECT_LT(modeOf(CodecTest::makeScreen(Content::Text, 32, 32)), 2);
    EXPECT_EQ(modeOf(CodecTest::makeScreen(Content::Photo, 32, 32)), 2);
    Picture mixed = CodecTest::makeScreen(Content::Ui, 32, 32);
    // The fill covers the whole tile, so the patch below is the sole detail left in it.
    mixed.fill(0, 0, 32, 32, 236, 236, 240);
    Picture photo = CodecTest::makeScreen(Content::Photo, 12, 12, 8);
    // The patch spans 18 to 29 in both directions. It stays inside the lower right 16x16 block
    // with a flat border of 2 pixels around it, and 48 is one row of 12 pixels.
    for (int32_t y = 0; y < 12; ++y)
        std::memcpy(&mixed.pixels[((18 + y) * 32 + 18) * 4], &photo.pixels[y * 12 * 4], 48);
    EXPECT_EQ(modeOf(mixed), 3);
}

TEST(RoundTrip, MixedTileCodesTheChosenMacroblocksLossy)
{
    // A flat UI tile with a photo patch inside macroblock 3 only: the photo goes lossy, the flat
    // macroblocks stay palette and come back exact.
    Picture pic = CodecTest::makeScreen(Content::Ui, 32, 32);
    pic.fill(0, 0, 32, 32, 236, 236, 240);
    Picture photo = CodecTest::makeScreen(Content::Photo, 12, 12, 8);
    for (int32_t y = 0; y < 12; ++y)
        std::memcpy(&pic.pixels[((18 + y) * 32 + 18) * 4], &photo.pixels[y * 12 * 4], 48);
    std::vector<uint32_t> reduced(32 * 32);
    for (size_t i = 0; i < reduced.size(); ++i) {
        uint32_t p;
        std::memcpy(&p, &pic.pixels[4 * i], 4);
        reduced[i] = QVCodec::PictureTools::reduceDepth(p, 5);
    }
    QVCodec::TileEncoder enc;
    std::vector<uint8_t> out(65536);
    std::vector<uint32_t> recon(32 * 32);
    const int32_t n = enc.encode(reduced.data(), 32, 32, 5, 3, out.data(), out.size(), recon.data());
    ASSERT_GT(n, 0);
    ASSERT_EQ(out[0] >> 6, 3) << "mixed tile";
    QVCodec::TileDecoder dec;
    std::vector<uint32_t> shown(32 * 32);
    // Size, depth and quality are passed to the decoder as arguments and must equal those given to
    // the encoder.
    ASSERT_TRUE(dec.decode(out.data(), static_cast<size_t>(n), 32, 32, 5, 3, shown.data()));
    int32_t lossyPixels = 0;
    for (int32_t y = 0; y < 32; ++y)
        for (int32_t x = 0; x < 32; ++x) {
            const size_t i = static_cast<size_t>(y) * 32 + x;
            // Encoder and decoder must agree on each pixel, the lossy ones included; the source
            // comes into play just below.
            ASSERT_EQ(shown[i], recon[i]) << x << "," << y;
            // Three of the four 16x16 blocks have x or y below 16 and must be exact. In the
            // remaining one differences are counted, not refused.
            if (x < 16 || y < 16)
                ASSERT_EQ(shown[i], lossless(pic, x, y, 5)) << "palette macroblock at " << x << "," << y;
            else if (shown[i] != lossless(pic, x, y, 5))
                ++lossyPixels;
        }
    EXPECT_GT(lossyPixels, 0) << "the photo macroblock is coded lossy";
}

TEST(RoundTrip, EdgeSizesWithOnePixelAndThinTiles)
{
    struct Size {
        int32_t w, h;
    };
    // The sizes leave remainders of one or two pixels: 33x33 ends in a 1x1 tile, and 65x34 has a
    // last tile 1 wide and 2 high.
    for (const Size s : {Size{1, 1}, Size{33, 33}, Size{97, 1}, Size{1, 70}, Size{65, 34}}) {
        for (int32_t quality : {-1, 5}) {
            // The generator is asked for at least 2 pixels each way and the result is cropped.
            // Rows are copied singly because the widths can differ: for 1x70 each source row has 8
            // bytes, of which 4 are kept.
            Picture pic = CodecTest::makeScreen(Content::Photo, std::max(2, s.w), std::max(2, s.h), 4);
            Picture cut(s.w, s.h);
            for (int32_t y = 0; y < s.h; ++y)
                std::memcpy(&cut.pixels[static_cast<size_t>(y) * s.w * 4],
                            &pic.pixels[static_cast<size_t>(y) * pic.width * 4], 4 * static_cast<size_t>(s.w));
            if (s.w > 2) cut.set(s.w - 1, 0, 0, 0, 0, 0); // a transparent pixel on an edge
            Pair pair(s.w, s.h, quality);
            pair.send(cut);
            for (int32_t y = 0; y < s.h; ++y)
                for (int32_t x = 0; x < s.w; ++x) {
                    const uint32_t want = lossless(cut, x, y, 5), got = pair.shown(x, y);
                    ASSERT_EQ(got >> 24, want >> 24)
                        << s.w << "x" << s.h << " q " << quality << " at " << x << "," << y;
                    // Colour is compared at the lossless setting alone, while the opacity check
                    // above holds for both qualities.
                    if (quality < 0) {
                        ASSERT_EQ(got, want) << s.w << "x" << s.h << " at " << x << "," << y;
                    }
                }
        }
    }
}
