#include "WhiteBoard/Arrow.h"

#include <gtest/gtest.h>

using namespace WhiteBoard;

TEST(WhiteBoardArrow, SpriteShapeDrawAndRestore)
{
    Image img(200, 100, 0xFFFFFFFFu);
    const std::vector<uint32_t> before(img.pixels(), img.pixels() + 200 * 100);
    Arrow a(5);
    a.draw(img, 100, 50, 0xFFFF0000u);
    EXPECT_TRUE(a.drawn());
    EXPECT_EQ(a.centreX(), 100);
    EXPECT_EQ(a.centreY(), 50);
    // The shaft and the head are filled, the tip is at column 60, outside stays clear.
    const auto& bm = a.bitmap();
    auto at = [&](int32_t x, int32_t y) { return bm[static_cast<size_t>(y) * Arrow::kWidth + x]; };
    EXPECT_EQ(at(10, 20), 0xFFFF0000u);
    EXPECT_EQ(at(50, 20), 0xFFFF0000u);
    EXPECT_EQ(at(60, 20), 0xFFFF0000u);
    EXPECT_EQ(at(10, 5), 0u);
    EXPECT_EQ(at(61, 20), 0u);
    int32_t set = 0;
    for (uint32_t p : bm) set += p != 0;
    EXPECT_EQ(set, 1262);
    // Mirror-symmetric about the shaft's middle (rows y and 41 - y).
    for (int32_t y = 0; y < Arrow::kHeight; ++y)
        for (int32_t x = 0; x < Arrow::kWidth; ++x) ASSERT_EQ(at(x, y) != 0, at(x, 41 - y) != 0) << x << "," << y;
    EXPECT_EQ(img.at(100 - 31 + 10, 50 - 21 + 20), 0xFFFF0000u);
    EXPECT_EQ(a.distance(69, 29), 0u);
    EXPECT_EQ(a.distance(68, 29), 1000000000u);
    // Moving it restores the old place; erasing restores the picture.
    a.draw(img, 150, 60, 0xFFFF0000u);
    EXPECT_EQ(img.at(79, 49), 0xFFFFFFFFu);
    a.erase(img);
    EXPECT_EQ(std::vector<uint32_t>(img.pixels(), img.pixels() + 200 * 100), before);
    // At the corner only the visible quarter is kept and put back.
    a.draw(img, 0, 0, 0xFF00FF00u);
    EXPECT_EQ(img.at(5, 3), 0xFF00FF00u);
    a.erase(img);
    EXPECT_EQ(std::vector<uint32_t>(img.pixels(), img.pixels() + 200 * 100), before);
}
