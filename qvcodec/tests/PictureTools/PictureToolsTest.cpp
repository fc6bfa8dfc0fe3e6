#include "QVCodec/PictureTools.h"

#include <gtest/gtest.h>

#include <vector>

using namespace QVCodec;

TEST(PictureTools, MedPredictsTheMedianEdge)
{
    struct Case {
        uint32_t a, b, c, expect;
    };
    for (const Case& tc : {Case{10, 20, 15, 15}, Case{10, 20, 25, 10}, Case{10, 20, 5, 20}}) {
        EXPECT_EQ(PictureTools::medPredict(tc.a, tc.b, tc.c, 1, 1), tc.expect);
        // Per channel: the same in the red byte.
        EXPECT_EQ(PictureTools::medPredict(tc.a << 16, tc.b << 16, tc.c << 16, 3, 2), tc.expect << 16);
    }
    EXPECT_EQ(PictureTools::medPredict(7, 8, 9, 0, 0), 0u);
    EXPECT_EQ(PictureTools::medPredict(7, 8, 9, 4, 0), 7u); // first row: left
    EXPECT_EQ(PictureTools::medPredict(7, 8, 9, 0, 4), 8u); // first column: above
}

TEST(PictureTools, DepthReductionAndExpansion)
{
    EXPECT_EQ(PictureTools::reduceDepth(0xFFF8F8F8u, 5), 0xFF1F1F1Fu);
    EXPECT_EQ(PictureTools::reduceDepth(0x00F8F8F8u, 5), 0u);
    EXPECT_EQ(PictureTools::reduceDepth(0x80FFFFFFu, 6), 0xFF3F3F3Fu);
    EXPECT_EQ(PictureTools::reduceDepth(0x01ABCDEFu, 8), 0xFFABCDEFu);
    EXPECT_EQ(PictureTools::expandDepth(0xFF1F1F1Fu, 5), 0xFFF8F8F8u);
    EXPECT_EQ(PictureTools::expandDepth(0xFF7F0001u, 7), 0xFFFE0002u);
    EXPECT_EQ(PictureTools::expandDepth(0xFFABCDEFu, 8), 0xFFABCDEFu);
    EXPECT_EQ(PictureTools::expandDepth(0u, 5), 0u);
}

TEST(PictureTools, ColourConversionExamples)
{
    struct Case {
        int32_t b, g, r, c;
        YCbCr ycc;
        uint8_t red, green, blue;
    };
    const Case cases[] = {
        {0, 0, 255, 8, {-52, -43, 128}, 255, 0, 0},
        {0, 0, 31, 5, {-54, -42, 124}, 248, 0, 0},
        {255, 255, 255, 8, {127, 0, 0}, 255, 255, 255},
        {0, 0, 0, 8, {-128, 0, 0}, 0, 0, 0},
    };
    for (const Case& tc : cases) {
        const YCbCr v = PictureTools::rgbToYCbCr(tc.b, tc.g, tc.r, tc.c);
        EXPECT_EQ(v.y, tc.ycc.y);
        EXPECT_EQ(v.cb, tc.ycc.cb);
        EXPECT_EQ(v.cr, tc.ycc.cr);
        const Rgb rgb = PictureTools::yCbCrToRgb(v.y, v.cb, v.cr);
        EXPECT_EQ(rgb.red, tc.red);
        EXPECT_EQ(rgb.green, tc.green);
        EXPECT_EQ(rgb.blue, tc.blue);
    }
}

TEST(PictureTools, DcOnlyBlockAtQp30IsAFlatFive)
{
    Block4 z{};
    z[0] = 1;
    const Block4 r = PictureTools::dequantiseInverse(z, 30);
    for (int32_t v : r) EXPECT_EQ(v, 5);
}

TEST(PictureTools, InversePassesRunColumnsFirst)
{
    // A lone coefficient at raster 1 (horizontal frequency 1) and one at 4 give transposed results
    // only when the halving steps run in the fixed order.
    Block4 h{}, v{};
    h[1] = 3;
    v[4] = 3;
    const Block4 rh = PictureTools::dequantiseInverse(h, 28), rv = PictureTools::dequantiseInverse(v, 28);
    for (int32_t row = 0; row < 4; ++row)
        for (int32_t col = 0; col < 4; ++col) EXPECT_EQ(rh[4 * row + col], rv[4 * col + row]);
    // Hand-computed: V(mixed, QP 28 = 4 + 24) = 20 << 4 = 320, d1 = 960.
    EXPECT_EQ(rh[0], (960 + 32) >> 6);
    EXPECT_EQ(rh[1], (480 + 32) >> 6);
    EXPECT_EQ(rh[2], (-480 + 32) >> 6);
    EXPECT_EQ(rh[3], (-960 + 32) >> 6);
}

TEST(PictureTools, ForwardThenInverseStaysClose)
{
    Block4 x{};
    for (int32_t i = 0; i < 16; ++i) x[i] = (i * 37) % 50 - 25;
    // Within about a quantiser step (9, 14 and 25 at these QPs).
    for (auto [qp, step] : {std::pair{23, 12}, std::pair{27, 18}, std::pair{32, 30}}) {
        const Block4 back = PictureTools::dequantiseInverse(PictureTools::forwardQuantise(x, qp), qp);
        for (int32_t i = 0; i < 16; ++i) EXPECT_NEAR(back[i], x[i], step) << "qp " << qp;
    }
    Block4 neg{};
    neg.fill(-40);
    const Block4 z = PictureTools::forwardQuantise(neg, 30);
    EXPECT_LT(z[0], 0);
    for (int32_t i = 1; i < 16; ++i) EXPECT_EQ(z[i], 0);
}

namespace {

struct PlaneFixture {
    std::vector<int32_t> samples = std::vector<int32_t>(32 * 8, 0);
    Plane plane{samples.data(), 32};
    int32_t& at(int32_t x, int32_t y) { return samples[y * 32 + x]; }
};

} // namespace

TEST(PictureTools, RightmostBlockOfAMacroblockUsesDForAboveRight)
{
    PlaneFixture f;
    for (int32_t x = 0; x < 32; ++x) f.at(x, 3) = x; // the row above y = 4
    for (int32_t y = 4; y < 8; ++y) f.at(11, y) = 5; // left of x = 12
    f.at(11, 3) = 11;
    // x = 12: E-H replaced by D (= 15) although samples 16-19 exist.
    const Block4 p = PictureTools::intraPredict(3, f.plane, 12, 4, 32);
    EXPECT_EQ(p[15], (15 + 3 * 15 + 2) >> 2);
    // x = 8 in a region 15 wide: x + 8 > 15, replaced too; in a region 16 wide the real ones count.
    EXPECT_EQ(PictureTools::intraPredict(3, f.plane, 8, 4, 15)[15], (11 + 3 * 11 + 2) >> 2);
    EXPECT_EQ(PictureTools::intraPredict(3, f.plane, 8, 4, 16)[15], (14 + 3 * 15 + 2) >> 2);
}

TEST(PictureTools, IntraModesAndChoice)
{
    PlaneFixture f;
    for (int32_t x = 4; x < 12; ++x) f.at(x, 3) = 10 * (x - 3); // A-D 10..40, E-H 50..80
    for (int32_t y = 4; y < 8; ++y) f.at(3, y) = y;             // I-L 4..7
    f.at(3, 3) = 100;                                           // M
    const Block4 vert = PictureTools::intraPredict(0, f.plane, 4, 4, 32);
    EXPECT_EQ(vert[13], 20);
    const Block4 horiz = PictureTools::intraPredict(1, f.plane, 4, 4, 32);
    EXPECT_EQ(horiz[13], 7);
    EXPECT_EQ(PictureTools::intraPredict(2, f.plane, 4, 4, 32)[0], (100 + 22 + 4) >> 3);
    const Block4 ddr = PictureTools::intraPredict(4, f.plane, 4, 4, 32);
    EXPECT_EQ(ddr[0], (10 + 200 + 4 + 2) >> 2);  // (A + 2M + I + 2) >> 2
    EXPECT_EQ(ddr[1], (100 + 20 + 20 + 2) >> 2); // (M + 2A + B + 2) >> 2
    EXPECT_EQ(ddr[4], (100 + 8 + 5 + 2) >> 2);   // (M + 2I + J + 2) >> 2
    // The source equals the vertical prediction: mode 0, zero residual.
    Block4 residual;
    EXPECT_EQ(PictureTools::chooseIntraMode(vert, f.plane, 4, 4, 32, residual), 0);
    EXPECT_EQ(residual, Block4{});
    // A flat source that DC and vertical predict equally badly: the earlier mode wins.
    PlaneFixture g;
    for (int32_t x = 4; x < 12; ++x) g.at(x, 3) = 8;
    for (int32_t y = 4; y < 8; ++y) g.at(3, y) = 8;
    g.at(3, 3) = 8;
    Block4 flat;
    flat.fill(9);
    EXPECT_EQ(PictureTools::chooseIntraMode(flat, g.plane, 4, 4, 32, residual), 0);
    // No neighbours: no mode, the residual is the block.
    EXPECT_EQ(PictureTools::chooseIntraMode(flat, g.plane, 0, 0, 32, residual), -1);
    EXPECT_EQ(residual, flat);
}
