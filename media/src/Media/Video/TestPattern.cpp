/*
 * Draws a test picture and reads the frame number back out of one. Draw works out a colour per
 * pixel, bars or tint above and counter cells below, and writes it into the three planes of an
 * I420 buffer. ReadCounter samples the same cells, so both must agree on bandTop and kCells.
 */
#include "Media/Video/TestPattern.h"

#include <cstring>

namespace Media::Video {

namespace {

struct Yuv {
    uint8_t y, u, v;
};
// White, yellow, cyan, green, magenta, red, blue, black (BT.601 studio range).
constexpr Yuv kBars[8] = {{235, 128, 128}, {210, 16, 146}, {170, 166, 16}, {145, 54, 34},
                          {106, 202, 222}, {81, 90, 240},  {41, 240, 110}, {16, 128, 128}};
constexpr int kCells = 16;

// BT.601 studio range of a 0xRRGGBB colour.
Yuv toYuv(uint32_t rgb)
{
    // White gives 16 + 219 = 235 in luma, and 0xff0000 gives {81, 90, 240}, the red of kBars.
    const double r = (rgb >> 16) & 0xff, g = (rgb >> 8) & 0xff, b = rgb & 0xff;
    auto clamp = [](double v) { return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v + 0.5); };
    return {clamp(16 + (65.481 * r + 128.553 * g + 24.966 * b) / 255),
            clamp(128 + (-37.797 * r - 74.203 * g + 112.0 * b) / 255),
            clamp(128 + (112.0 * r - 93.786 * g - 18.214 * b) / 255)};
}

// The band takes the lowest sixth: for a height of 240 it starts at row 200.
int bandTop(int height)
{
    return height - height / 6;
}

} // namespace

I420Buffer::Ptr TestPattern::Draw(int width, int height, uint32_t frameNumber, std::optional<uint32_t> tint)
{
    I420Buffer::Ptr picture = I420Buffer::Create(width, height);
    if (!picture) return nullptr;
    const int barWidth = width / 8 > 0 ? width / 8 : 1;
    // At width 320 the step is 2, so frame 200 shifts by 400 % 320 = 80, two bars of 40, and cyan
    // stands at the left edge. The 64-bit product keeps large frame numbers from overflowing.
    const int shift = int((int64_t(frameNumber) * (width / 160 > 0 ? width / 160 : 1)) % width);
    const int top = bandTop(height);
    const std::optional<Yuv> flat = tint ? std::optional<Yuv>(toYuv(*tint)) : std::nullopt;
    auto colourAt = [&](int x, int y) -> Yuv {
        if (y >= top) {
            const int cell = x * kCells / width;
            // The band holds just the low 16 bits: frame 5 makes cells 13 and 15 white, and the
            // count repeats after 65536 frames.
            const bool one = (frameNumber >> (kCells - 1 - cell)) & 1;
            return one ? kBars[0] : kBars[7];
        }
        if (flat) return *flat;
        // The last % 8 covers widths that are not a multiple of 8: at width 100 a bar is 12 wide,
        // and columns 96 to 99 wrap to the first colour.
        return kBars[((x + shift) % width) / barWidth % 8];
    };
    // Every row above the band is the same, and so is every row of the band: each is drawn once
    // and copied down.
    const auto fill = [&](uint8_t* plane, int stride, int rows, int columns, int step, auto component) {
        // Rounded up for chroma: with top 75 and step 2 it is 38, as chroma row 37 samples picture
        // row 74, still above the band.
        const int bandRow = (top + step - 1) / step; // the first row whose picture row is in the band
        for (int y = 0; y < rows; ++y) {
            uint8_t* row = plane + size_t(y) * stride;
            if (y == 0 || y == bandRow) {
                for (int x = 0; x < columns; ++x) row[x] = component(colourAt(step * x, step * y));
            } else {
                std::memcpy(row, plane + size_t(y < bandRow ? 0 : bandRow) * stride, size_t(columns));
            }
        }
    };
    fill(picture->mutableY(), picture->strideY(), height, width, 1, [](const Yuv& c) { return c.y; });
    fill(picture->mutableU(), picture->strideU(), picture->chromaHeight(), picture->chromaWidth(), 2,
         [](const Yuv& c) { return c.u; });
    fill(picture->mutableV(), picture->strideV(), picture->chromaHeight(), picture->chromaWidth(), 2,
         [](const Yuv& c) { return c.v; });
    return picture;
}

std::optional<uint16_t> TestPattern::ReadCounter(const I420Buffer& picture)
{
    const int width = picture.width(), height = picture.height();
    const int top = bandTop(height);
    const int y = (top + height) / 2;
    uint16_t value = 0;
    for (int cell = 0; cell < kCells; ++cell) {
        // The middle of the cell, away from edges that compression blurs: at width 320 it is 10,
        // 30, 50 and so on.
        const int x = (2 * cell + 1) * width / (2 * kCells);
        const int luma = picture.dataY()[size_t(y) * picture.strideY() + x];
        // Drawn white is 235 and black 16. Luma of 91 to 160 is too unclear to call, and one such
        // cell voids the whole reading.
        if (luma > 160)
            value = uint16_t(value | (1u << (kCells - 1 - cell)));
        else if (luma > 90)
            return std::nullopt;
    }
    return value;
}

} // namespace Media::Video
