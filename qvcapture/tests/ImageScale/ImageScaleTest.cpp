#include "ImageScale.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using QVCapture::ImageScale;

// Scaling averages every channel; an opaque source's alpha bytes (the X server's pad) are not read.
TEST(ImageScale, AveragesAndAnOpaqueSourceScalesOpaque)
{
    // 4 x 2 pixels, alpha 0: two grey levels side by side.
    std::vector<uint8_t> src;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) {
            const uint8_t v = x < 2 ? 40 : 200;
            src.insert(src.end(), {v, v, v, 0});
        }
    struct Case {
        bool opaque;
        uint8_t alpha;
    };
    for (const Case c : {Case{false, 0}, Case{true, 255}}) {
        std::vector<uint8_t> out(2 * 4, 7);
        ASSERT_TRUE(ImageScale::scaleBgra(src.data(), 4, 2, 16, out.data(), 2, 1, 8, c.opaque));
        EXPECT_EQ(out, (std::vector<uint8_t>{40, 40, 40, c.alpha, 200, 200, 200, c.alpha})) << c.opaque;
    }
}
