/*
 * Checks drawing at two levels: brush masks, blending and lines painted straight through Graphics,
 * and whole strokes that Path paints onto a LocalPainter. Small cases compare pixels with values
 * worked out by hand, while a whole stroke is pinned by a checksum of its picture, so a change in
 * rasterising shows even where no single pixel is tested. The last test records the boxes that
 * strokes pass to liftArrows.
 */
#include "WhiteBoard/Graphics.h"
#include "WhiteBoard/LocalPainter.h"
#include "WhiteBoard/Path.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using namespace WhiteBoard;

namespace {

uint64_t checksum(const Image& img)
{
    // The XOR comes before the multiply, so the result depends on where a pixel sits as well as on
    // its value. Overflow of the unsigned product wraps, which the language defines.
    uint64_t h = 1469598103934665603ull;
    for (int32_t i = 0; i < img.width() * img.height(); ++i) {
        h ^= img.pixels()[i];
        h *= 1099511628211ull;
    }
    return h;
}

int32_t countNot(const Image& img, uint32_t value)
{
    int32_t n = 0;
    for (int32_t i = 0; i < img.width() * img.height(); ++i) n += img.pixels()[i] != value;
    return n;
}

} // namespace

TEST(WhiteBoardGraphics, BrushMasks)
{
    const auto two = Graphics::makeBrush(2);
    EXPECT_EQ(two.size, 2);
    EXPECT_EQ(two.mask, std::vector<uint8_t>(4, 255));
    const auto pen = Graphics::makeBrush(3.8);
    // A fractional width is rounded up to whole pixels, 3.8 to 4. The assertion stops the test
    // here because the indexing below takes a 4 by 4 mask for granted.
    ASSERT_EQ(pen.size, 4);
    // Symmetric, solid centre, soft corners.
    for (int32_t i = 0; i < 4; ++i)
        for (int32_t j = 0; j < 4; ++j) EXPECT_EQ(pen.mask[i * 4 + j], pen.mask[j * 4 + i]);
    EXPECT_EQ(pen.mask[1 * 4 + 1], 255);
    EXPECT_LT(pen.mask[0], 255);
    EXPECT_EQ(Graphics::makeBrush(21).size, 21);
    EXPECT_EQ(Graphics::makeBrush(21).mask[0], 0);
}

TEST(WhiteBoardGraphics, Blending)
{
    EXPECT_EQ(Graphics::blend(0xFF000000u, 0xFFFFFFFFu, 128), 0xFF808080u);
    // Over a fully transparent pixel the source colour is taken undiluted and the coverage becomes
    // the alpha: 100 is 0x64.
    EXPECT_EQ(Graphics::blend(0x00000000u, 0xFF102030u, 100), 0x64102030u);
    EXPECT_EQ(Graphics::blend(0x12345678u, 0xFF102030u, 0), 0x12345678u);
    EXPECT_EQ(Graphics::blend(0x12345678u, 0xFF102030u, 255), 0xFF102030u);
    // Alpha closes part of the gap to opaque: 0x80 lacks 127, and 127 * 127 / 255 is 63, so 128
    // rises to 191.
    EXPECT_EQ(Graphics::blend(0x80000000u, 0xFF000000u, 255 / 2) >> 24, 0x80u + (0x7Fu * 127u) / 255u);
}

TEST(WhiteBoardGraphics, StampsLinesAndClipping)
{
    Image img(40, 30, 0);
    Graphics g(img, false);
    g.setPenColour(0xFF0000FFu);
    g.penStamp(0, 0); // three quarters outside
    // A stamp reaches from 2 before its centre to 1 past it, so at (0, 0) only columns and rows 0
    // and 1 are inside: 2 * 2 pixels.
    EXPECT_EQ(countNot(img, 0), 4);
    img.clear();
    g.penLine(5, 10, 10, 0); // a band 4 high across 10 columns, stamps at both ends
    for (int32_t x = 5; x < 15; ++x)
        for (int32_t y = 8; y < 12; ++y) ASSERT_EQ(img.at(x, y), 0xFF0000FFu) << x << "," << y;
    EXPECT_EQ(img.at(5, 7), 0u);
    EXPECT_EQ(img.at(5, 12), 0u);
    // Translucent: alpha 0x80 along lines is 0x20 a stamp (4-pixel brush).
    img.clear();
    g.setPenColour(0x800000FFu);
    g.penLine(20, 20, 5, 0);
    EXPECT_EQ(img.at(22, 20) >> 24, 0x20u);
}

TEST(WhiteBoardGraphics, ALineLeavingThePictureStillStampsItsEnd)
{
    // Clipping only skips pixels: what is inside matches the same line on a larger picture.
    const struct {
        int32_t x, y, dx, dy;
    } lines[] = {{5, 5, 6, 0}, {5, 5, 0, 6}, {11, 5, -6, 0}, {5, 11, 0, -6}};
    // Each line has one end at 11, outside the small picture, but the stamp there covers 9 to 12
    // and so must still paint the last column or row.
    for (const auto& l : lines) {
        SCOPED_TRACE(::testing::Message() << l.x << "," << l.y << " by " << l.dx << "," << l.dy);
        Image small(10, 10, 0), large(20, 20, 0);
        Graphics gs(small, false), gl(large, false);
        // A translucent pen makes a missing or repeated stamp visible in the alpha; an opaque one
        // would hide it.
        gs.setPenColour(0x800000FFu);
        gl.setPenColour(0x800000FFu);
        gs.penLine(l.x, l.y, l.dx, l.dy);
        gl.penLine(l.x, l.y, l.dx, l.dy);
        for (int32_t y = 0; y < 10; ++y)
            for (int32_t x = 0; x < 10; ++x) ASSERT_EQ(small.at(x, y), large.at(x, y)) << x << "," << y;
    }
}

TEST(WhiteBoardGraphics, StrokeRasterChecksums)
{
    // Pinned pictures of a pen stroke with a diagonal and a steep segment, and an eraser over it.
    LocalPainter painter(1, 1, 64, 48, 0xFFFFFFFFu);
    Image& img = painter.picture();
    Path stroke(1, 1, 4, 4, 0xFF203040u, 0);
    // With a painter given, addPoint paints the new segment at once; with nullptr it only records
    // the point.
    stroke.addPoint(4, 4, 50, 20, &painter);
    stroke.addPoint(50, 20, 40, 45, &painter);
    const uint64_t pen = checksum(img);
    EXPECT_EQ(pen, 0x4039688b5d345347ull);
    LocalPainter again(1, 1, 64, 48, 0xFFFFFFFFu);
    Image& replay = again.picture();
    stroke.draw(again, {0, 0});
    EXPECT_EQ(checksum(replay), pen) << "drawing a stroke again paints the same pixels";
    Path eraser(2, 1, 10, 10, 0, 0);
    eraser.addPoint(10, 10, 30, 12, &painter);
    EXPECT_EQ(img.at(20, 11), 0xFFFFFFFFu); // the presenter's eraser restores the background
    EXPECT_NE(checksum(img), pen);
    EXPECT_GT(countNot(replay, 0xFFFFFFFFu), 100);
}

namespace {

// Records the boxes an item asks its painter to lift the arrows from.
class LiftRecorder : public LocalPainter {
public:
    LiftRecorder() : LocalPainter(1, 1, 64, 48, 0xFFFFFFFFu) {}
    std::vector<std::array<int32_t, 4>> boxes;
    void liftArrows(int32_t x0, int32_t y0, int32_t x1, int32_t y1) override
    {
        boxes.push_back({x0, y0, x1, y1});
        LocalPainter::liftArrows(x0, y0, x1, y1);
    }
};

} // namespace

TEST(WhiteBoardGraphics, StrokesLiftTheArrowsOverEachSegmentsBoxWidenedByTheBrush)
{
    using Boxes = std::vector<std::array<int32_t, 4>>;
    LiftRecorder p;
    Path pen(1, 1, 10, 10, 0xFF203040u, 0);
    pen.addPoint(10, 10, 30, 5, &p);
    EXPECT_EQ(p.boxes, (Boxes{{7, 2, 33, 13}})) << "a pen reaches 3 beyond its line";
    p.boxes.clear();
    Path eraser(2, 1, 30, 20, 0, 0);
    eraser.addPoint(30, 20, 20, 25, &p);
    // The segment runs from x 30 back to 20, yet the box has its lower corner first: 20 - 12 = 8
    // up to 30 + 12 = 42.
    EXPECT_EQ(p.boxes, (Boxes{{8, 8, 42, 37}})) << "an eraser 12";
    p.boxes.clear();
    Path dot(3, 1, 40, 30, 0xFF203040u, 0);
    dot.draw(p, {0, 0});
    EXPECT_EQ(p.boxes, (Boxes{{37, 27, 43, 33}})) << "a dot, around its start";
    p.boxes.clear();
    pen.addPoint(30, 5, 30, 25, nullptr);
    // The state says that item 1 is already drawn up to its first point, so only the segment from
    // (30, 5) to (30, 25) is left.
    pen.draw(p, {1, 1});
    EXPECT_EQ(p.boxes, (Boxes{{27, 2, 33, 28}})) << "only the part past the state is drawn";
}
