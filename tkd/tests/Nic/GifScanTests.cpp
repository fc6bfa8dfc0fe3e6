#include "TKD/Nic/GifScan.h"

#include <gtest/gtest.h>

#include <string>

using TKD::Nic::GifScan;

namespace {

// A GIF of the screen size with the frames, each 2x2 with two LZW data bytes.
std::string gif(uint16_t w, uint16_t h, int frames, bool globalTable)
{
    std::string b = "GIF89a";
    b += char(w & 0xFF);
    b += char(w >> 8);
    b += char(h & 0xFF);
    b += char(h >> 8);
    b += char(globalTable ? 0x80 : 0);
    b += std::string(2, '\0');
    if (globalTable) b += std::string(6, '\x7F');
    b += std::string("\x21\xF9\x04\x04\x0A\x00\x00\x00", 8);
    for (int i = 0; i < frames; ++i) b += std::string("\x2C\0\0\0\0\x02\0\x02\0\0\x02\x02\x44\x01\0", 15);
    return b + "\x3B";
}

GifScan scan(const std::string& b)
{
    return GifScan::of(reinterpret_cast<const uint8_t*>(b.data()), b.size());
}

} // namespace

TEST(GifScan, CountsFramesAndReadsTheScreen)
{
    struct Case {
        const char* name;
        std::string bytes;
        bool gif, complete;
        uint32_t width, height, frames;
    } cases[] = {
        {"three frames, global table", gif(300, 200, 3, true), true, true, 300, 200, 3},
        {"no table", gif(1, 65535, 1, false), true, true, 1, 65535, 1},
        {"cut in the last frame's data", gif(4, 4, 2, false).substr(0, gif(4, 4, 2, false).size() - 4), true, false, 4,
         4, 2},
        {"cut in the global table", gif(4, 4, 2, true).substr(0, 15), true, false, 4, 4, 0},
        {"not a GIF", "\x89PNG\r\n\x1A\n0000000000", false, false, 0, 0, 0},
        {"too short for the screen", "GIF89a\x01\x00", false, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GifScan s = scan(c.bytes);
        EXPECT_EQ(s.gif, c.gif);
        EXPECT_EQ(s.complete, c.complete);
        EXPECT_EQ(s.width, c.width);
        EXPECT_EQ(s.height, c.height);
        EXPECT_EQ(s.frames, c.frames);
    }
}

TEST(GifScan, DecodedBytesOfManyLargeFramesDoNotWrap)
{
    const GifScan s = scan(gif(65535, 65535, 2000, false));
    EXPECT_EQ(s.frames, 2000u);
    EXPECT_EQ(s.decodedBytes(), 2000ull * 65535 * 65535 * 4);
}
