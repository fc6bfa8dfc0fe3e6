/*
 * Does the integer arithmetic behind the lossy layer: colour conversion, transform with quantiser,
 * and intra prediction. The encoder picks a mode with chooseIntraMode(), quantises the residual,
 * then runs dequantiseInverse() and intraPredict() just as the decoder does. Rounding offsets,
 * shifts and pass order in those two are therefore part of the stream format.
 */
#include "QVCodec/PictureTools.h"

#include <algorithm>
#include <cstdlib>

namespace QVCodec::PictureTools {

namespace {

// Quantisation multipliers and dequantisation scales by QP mod 6, per position class: both
// indices even, mixed, both odd.
constexpr int32_t kMF[6][3] = {{13107, 8066, 5243}, {11916, 7490, 4660}, {10082, 6554, 4194},
                               {9362, 5825, 3647},  {8192, 5243, 3355},  {7282, 4559, 2893}};
// Each step of 6 in QP doubles the scale by a shift, so six rows cover every QP.
constexpr int32_t kV[6][3] = {{10, 13, 16}, {11, 14, 18}, {13, 16, 20}, {14, 18, 23}, {16, 20, 25}, {18, 23, 29}};

constexpr int32_t positionClass(int32_t p) noexcept
{
    const int32_t row = p >> 2, col = p & 3;
    if ((row & 1) == 0 && (col & 1) == 0) return 0;
    if ((row & 1) == 1 && (col & 1) == 1) return 2;
    return 1;
}

} // namespace

// Weights are in 1/4096. The luma weights add up to 4096 and each chroma set to 0, so greys get
// zero chroma. The shift c + 4 also stretches c-bit input to the 8-bit range: white at c = 5 is
// (256 + 31 * 4096) >> 9 = 248, stored as 120.
YCbCr rgbToYCbCr(int32_t blue, int32_t green, int32_t red, int32_t c) noexcept
{
    const int32_t k = 1 << (c + 3), s = c + 4;
    return {((k + 1225 * red + 2404 * green + 467 * blue) >> s) - 128,
            (k + 2048 * blue - 1357 * green - 691 * red) >> s, (k + 2048 * red - 1715 * green - 333 * blue) >> s};
}

namespace {

uint8_t clampChannel(int32_t v) noexcept
{
    const int32_t s = v >> 12;
    return static_cast<uint8_t>(s < 0 ? 0 : (s > 255 ? 255 : s));
}

} // namespace

// Inverse in 1/4096 units, with 2048 added to round to nearest. Inputs within plus or minus 65536,
// the limit storeBlock() enforces, keep the sums inside 32 bits.
Rgb yCbCrToRgb(int32_t y, int32_t cb, int32_t cr) noexcept
{
    const int32_t t = (y + 128) * 4096;
    return {clampChannel(t + 5743 * cr + 2048), clampChannel(t - 1410 * cb - 2925 * cr + 2048),
            clampChannel(t + 7258 * cb + 2048)};
}

// Integer 4x4 transform, then division by multiply and shift. A flat residual of 10 gives w[0] =
// 160; at qp 24 that is (160 * 13107 + 174762) >> 19 = 4, which dequantiseInverse() turns back
// into 10.
Block4 forwardQuantise(const Block4& x, int32_t qp) noexcept
{
    Block4 t{};
    // Rows first: t = X * Cf^T.
    for (int32_t r = 0; r < 4; ++r) {
        const int32_t* in = &x[4 * r];
        const int32_t s03 = in[0] + in[3], d03 = in[0] - in[3], s12 = in[1] + in[2], d12 = in[1] - in[2];
        t[4 * r + 0] = s03 + s12;
        t[4 * r + 1] = 2 * d03 + d12;
        t[4 * r + 2] = s03 - s12;
        t[4 * r + 3] = d03 - 2 * d12;
    }
    Block4 w{};
    for (int32_t col = 0; col < 4; ++col) {
        const int32_t s03 = t[col] + t[12 + col], d03 = t[col] - t[12 + col];
        const int32_t s12 = t[4 + col] + t[8 + col], d12 = t[4 + col] - t[8 + col];
        w[col] = s03 + s12;
        w[4 + col] = 2 * d03 + d12;
        w[8 + col] = s03 - s12;
        w[12 + col] = d03 - 2 * d12;
    }
    // Adding a third instead of a half rounds towards zero: a scaled magnitude below about 2/3
    // becomes 0.
    const int32_t qbits = 15 + qp / 6, f = (1 << qbits) / 3;
    Block4 z{};
    for (int32_t p = 0; p < 16; ++p) {
        const int32_t mf = kMF[qp % 6][positionClass(p)];
        // Quantises the magnitude and restores the sign afterwards, because shifting a negative
        // value would round it away from zero.
        const int32_t mag = static_cast<int32_t>((static_cast<int64_t>(std::abs(w[p])) * mf + f) >> qbits);
        z[p] = w[p] < 0 ? -mag : mag;
    }
    return z;
}

Block4 dequantiseInverse(const Block4& z, int32_t qp) noexcept
{
    Block4 d{};
    for (int32_t p = 0; p < 16; ++p) d[p] = z[p] * (kV[qp % 6][positionClass(p)] << (qp / 6));
    // Columns first, then rows.
    Block4 v{};
    // The halvings of d1 and d3 drop a bit, so swapping the two passes can change the result.
    for (int32_t col = 0; col < 4; ++col) {
        const int32_t d0 = d[col], d1 = d[4 + col], d2 = d[8 + col], d3 = d[12 + col];
        const int32_t e0 = d0 + d2, e1 = d0 - d2, e2 = (d1 >> 1) - d3, e3 = d1 + (d3 >> 1);
        v[col] = e0 + e3;
        v[4 + col] = e1 + e2;
        v[8 + col] = e1 - e2;
        v[12 + col] = e0 - e3;
    }
    Block4 r{};
    for (int32_t row = 0; row < 4; ++row) {
        const int32_t* in = &v[4 * row];
        const int32_t e0 = in[0] + in[2], e1 = in[0] - in[2], e2 = (in[1] >> 1) - in[3], e3 = in[1] + (in[3] >> 1);
        // Removes the factor 64 that the scales and both passes carry, rounding to nearest: (640 +
        // 32) >> 6 = 10.
        r[4 * row + 0] = (e0 + e3 + 32) >> 6;
        r[4 * row + 1] = (e1 + e2 + 32) >> 6;
        r[4 * row + 2] = (e1 - e2 + 32) >> 6;
        r[4 * row + 3] = (e0 - e3 + 32) >> 6;
    }
    return r;
}

Block4 intraPredict(int32_t mode, const Plane& plane, int32_t x, int32_t y, int32_t regionWidth) noexcept
{
    Block4 pred{};
    const bool haveAbove = y > 0, haveLeft = x > 0;
    int32_t above[8] = {}, left[4] = {}, m = 0;
    if (haveAbove) {
        const int32_t* row = plane.samples + (y - 1) * plane.stride + x;
        for (int32_t i = 0; i < 4; ++i) above[i] = row[i];
        // Repeats above[3] when the four samples to the right lie past the region or in the next
        // macroblock, which below the top block row is not coded yet. In a region 20 wide, x = 12
        // and x = 16 both repeat.
        const bool noAboveRight = x + 8 > regionWidth || (x & 15) == 12;
        for (int32_t i = 4; i < 8; ++i) above[i] = noAboveRight ? above[3] : row[i];
    }
    if (haveLeft) {
        for (int32_t i = 0; i < 4; ++i) left[i] = plane.samples[(y + i) * plane.stride + x - 1];
    }
    if (haveAbove && haveLeft) m = plane.samples[(y - 1) * plane.stride + x - 1];
    switch (mode) {
    case 0:
        for (int32_t i = 0; i < 16; ++i) pred[i] = above[i & 3];
        break;
    case 1:
        for (int32_t i = 0; i < 16; ++i) pred[i] = left[i >> 2];
        break;
    case 2: {
        // Rounded mean of the edges that exist: eight samples, four, or 0 without any.
        int32_t dc = 0;
        const int32_t sa = above[0] + above[1] + above[2] + above[3], sl = left[0] + left[1] + left[2] + left[3];
        if (haveAbove && haveLeft)
            dc = (sa + sl + 4) >> 3;
        else if (haveAbove)
            dc = (sa + 2) >> 2;
        else if (haveLeft)
            dc = (sl + 2) >> 2;
        pred.fill(dc);
        break;
    }
    case 3:
        // The bottom-right sample would need above[8], so above[7] is counted three times there.
        for (int32_t r = 0; r < 4; ++r) {
            for (int32_t c = 0; c < 4; ++c) {
                pred[4 * r + c] = (r == 3 && c == 3)
                                      ? (above[6] + 3 * above[7] + 2) >> 2
                                      : (above[c + r] + 2 * above[c + r + 1] + above[c + r + 2] + 2) >> 2;
            }
        }
        break;
    case 4: {
        // p(-1) is the above-left sample; p(i >= 0) the above row, q the left column likewise.
        auto p = [&](int32_t i) { return i < 0 ? m : above[i]; };
        auto q = [&](int32_t i) { return i < 0 ? m : left[i]; };
        // Filters along the down-right diagonal: right of it from the above row, below it from the
        // left column, on it around the corner. For r = 0, c = 1 the sum is m + 2 * above[0] +
        // above[1].
        for (int32_t r = 0; r < 4; ++r) {
            for (int32_t c = 0; c < 4; ++c) {
                int32_t v;
                if (c > r)
                    v = (p(c - r - 2) + 2 * p(c - r - 1) + p(c - r) + 2) >> 2;
                else if (c < r)
                    v = (q(r - c - 2) + 2 * q(r - c - 1) + q(r - c) + 2) >> 2;
                else
                    v = (p(0) + 2 * m + q(0) + 2) >> 2;
                pred[4 * r + c] = v;
            }
        }
        break;
    }
    default: break;
    }
    return pred;
}

// Picks the mode with the smallest sum of absolute differences; on a tie the lower mode number
// stays. Mode 2 works with either neighbour, so a block that has one gets a mode.
int32_t chooseIntraMode(const Block4& source, const Plane& plane, int32_t x, int32_t y, int32_t regionWidth,
                        Block4& residual) noexcept
{
    const bool haveAbove = y > 0, haveLeft = x > 0;
    if (!haveAbove && !haveLeft) {
        residual = source;
        return -1;
    }
    int32_t best = -1, bestSum = 0;
    Block4 trial{};
    for (int32_t mode = 0; mode < 5; ++mode) {
        if ((mode == 0 && !haveAbove) || (mode == 1 && !haveLeft) || (mode >= 3 && !(haveAbove && haveLeft))) continue;
        const Block4 pred = intraPredict(mode, plane, x, y, regionWidth);
        int32_t sum = 0;
        bool abandoned = false;
        for (int32_t r = 0; r < 4 && !abandoned; ++r) {
            for (int32_t c = 0; c < 4; ++c) {
                const int32_t d = source[4 * r + c] - pred[4 * r + c];
                trial[4 * r + c] = d;
                sum += std::abs(d);
            }
            // Tested after whole rows: a sum that has reached the best cannot win, and its partly
            // filled trial is never copied.
            if (best >= 0 && sum >= bestSum) abandoned = true;
        }
        if (abandoned) continue;
        if (best < 0 || sum < bestSum) {
            best = mode;
            bestSum = sum;
            residual = trial;
        }
    }
    return best;
}

} // namespace QVCodec::PictureTools
