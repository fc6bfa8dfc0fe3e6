#pragma once
// QVCodec::PictureTools: the arithmetic the screen encoder and decoder share: the median colour
// predictor, colour-depth reduction and expansion, RGB <-> YCbCr, the 4x4 transform with its
// quantiser and the five 4x4 intra modes. Pure functions, callable from any thread; encoder and
// decoder must compute them identically or the encoder's reconstruction drifts.
#include <algorithm>
#include <array>
#include <cstdint>

namespace QVCodec {

using Block4 = std::array<int32_t, 16>; // raster order, index = 4 * row + column

// The H.264 4x4 frame zig-zag scan: scan position -> raster index.
inline constexpr std::array<uint8_t, 16> kZigZag{0, 1, 4, 8, 5, 2, 3, 6, 9, 12, 13, 10, 7, 11, 14, 15};

// A luma sample plane of a lossy region (centred values, 0 = mid-grey).
struct Plane {
    int32_t* samples = nullptr;
    int32_t stride = 0; // samples per row
};

struct YCbCr {
    int32_t y = 0; // centred: Y - 128
    int32_t cb = 0;
    int32_t cr = 0;
};

struct Rgb {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
};

namespace PictureTools {

// The per-pixel helpers are inline: the tile coders call them for every pixel.

// The median of one channel.
inline uint32_t medChannel(uint32_t a, uint32_t b, uint32_t c) noexcept
{
    const uint32_t lo = std::min(a, b), hi = std::max(a, b);
    if (c >= hi) return lo;
    if (c <= lo) return hi;
    return a + b - c;
}

// MED prediction of the colour value at (x, y) from its left, above and above-left values.
inline uint32_t medPredict(uint32_t left, uint32_t above, uint32_t aboveLeft, int32_t x, int32_t y) noexcept
{
    if (y == 0) return x == 0 ? 0 : left;
    if (x == 0) return above;
    uint32_t out = 0;
    for (int32_t shift = 0; shift < 24; shift += 8) {
        out |= medChannel((left >> shift) & 0xFF, (above >> shift) & 0xFF, (aboveLeft >> shift) & 0xFF) << shift;
    }
    return out;
}

// Reduces a B, G, R, A pixel (little-endian u32) to c bits per channel; alpha 0 gives 0.
inline uint32_t reduceDepth(uint32_t pixel, int32_t c) noexcept
{
    if ((pixel >> 24) == 0) return 0;
    switch (c) {
    case 5: return ((pixel >> 3) & 0x1F1F1Fu) | 0xFF000000u;
    case 6: return ((pixel >> 2) & 0x3F3F3Fu) | 0xFF000000u;
    case 7: return ((pixel >> 1) & 0x7F7F7Fu) | 0xFF000000u;
    default: return pixel | 0xFF000000u;
    }
}

// Expands a decoded c-bit opaque pixel back to 8 bits (no bit replication); 0 stays 0.
inline uint32_t expandDepth(uint32_t pixel, int32_t c) noexcept
{
    if ((pixel >> 24) == 0 || c >= 8 || c < 1) return pixel;
    const int32_t s = 8 - c;
    uint32_t out = 0xFF000000u;
    for (int32_t shift = 0; shift < 24; shift += 8) {
        out |= std::min<uint32_t>(((pixel >> shift) & 0xFF) << s, 255) << shift;
    }
    return out;
}

YCbCr rgbToYCbCr(int32_t blue, int32_t green, int32_t red, int32_t c) noexcept;
Rgb yCbCrToRgb(int32_t y, int32_t cb, int32_t cr) noexcept;

// Quantiser parameter of a quality 1-10.
inline constexpr int32_t qpOf(int32_t quality) noexcept
{
    return 33 - quality;
}

Block4 forwardQuantise(const Block4& residual, int32_t qp) noexcept;
Block4 dequantiseInverse(const Block4& coefficients, int32_t qp) noexcept;

// Prediction of the 4x4 luma block at (x, y) of a region regionWidth wide, from the
// reconstructed plane. The caller checks that the mode's neighbours exist.
Block4 intraPredict(int32_t mode, const Plane& plane, int32_t x, int32_t y, int32_t regionWidth) noexcept;

// Chooses the cheapest mode for the source block; -1 for a block without neighbours (whose
// residual is the block itself). residual receives the chosen mode's residual.
int32_t chooseIntraMode(const Block4& source, const Plane& plane, int32_t x, int32_t y, int32_t regionWidth,
                        Block4& residual) noexcept;

} // namespace PictureTools
} // namespace QVCodec
