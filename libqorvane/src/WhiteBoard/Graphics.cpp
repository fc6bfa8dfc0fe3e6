/*
 * Turns brush strokes into pixels of one Image. Brushes are square masks built once in the
 * constructor; stamp lays a mask at a point, line repeats stamps or fills a straight band, and
 * their pixels reach the picture through put, which clips. The pen blends its colour by weight,
 * while the eraser overwrites pixels outright.
 */
#include "WhiteBoard/Graphics.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace WhiteBoard {

Graphics::Graphics(Image& picture, bool forRemotePainter)
    : m_picture(picture), m_pen(makeBrush(3.8)), m_eraser(makeBrush(21))
{
    m_pen.colour = 0xFF000000u;
    m_eraser.colour = forRemotePainter ? 0xD0FFFFFFu : picture.background();
}

Graphics::Brush Graphics::makeBrush(double diameter)
{
    Brush b;
    const int32_t n = static_cast<int32_t>(std::ceil(diameter));
    b.size = n;
    b.mask.assign(static_cast<size_t>(n) * n, 255);
    if (n <= 2) return b;
    const double r = diameter / 2, r2 = r * r;
    // Coverage is estimated from the four corners of each cell, by how far their squared distances
    // lie inside or outside the circle. For diameter 3.8, cell (0, 0) has inside 1.99 and outside
    // 5.23, so v = 1.99 * 255 / 7.22 = 70.
    for (int32_t i = 0; i < n; ++i) {
        for (int32_t j = 0; j < n; ++j) {
            double inside = 0, outside = 0;
            const int32_t corners[4][2] = {{i, j}, {i, j + 1}, {i + 1, j + 1}, {i + 1, j}};
            for (const auto& c : corners) {
                const double d2 = (c[0] - r) * (c[0] - r) + (c[1] - r) * (c[1] - r);
                if (d2 < r2)
                    inside += r2 - d2;
                else
                    outside += d2 - r2;
            }
            uint8_t v;
            if (outside == 0)
                v = 255;
            else if (inside == 0)
                v = 0;
            else
                v = static_cast<uint8_t>(std::min(255.0, std::trunc(inside * 255 / (outside + inside))));
            b.mask[static_cast<size_t>(i) * n + j] = v;
        }
    }
    return b;
}

uint32_t Graphics::blend(uint32_t p, uint32_t c, uint32_t w) noexcept
{
    if (w >= 255) return c;
    if (w == 0) return p;
    // A fully transparent pixel has no colour worth mixing, so it takes the new colour whole, with
    // the weight as its alpha.
    if ((p >> 24) == 0) return (c & 0x00FFFFFFu) | (w << 24);
    uint32_t out = 0;
    for (int32_t s = 0; s < 24; s += 8) {
        const uint32_t pc = (p >> s) & 0xFF, cc = (c >> s) & 0xFF;
        out |= ((pc * (255 - w) + cc * w) / 255) << s;
    }
    uint32_t a = p >> 24;
    // Alpha only rises: 100 with weight 128 becomes 100 + 155 * 128 / 255 = 177.
    if (a != 255) a = std::min<uint32_t>(255, a + (255 - a) * w / 255);
    return out | (a << 24);
}

void Graphics::put(int32_t x, int32_t y, uint32_t colour, uint32_t weight, bool erase)
{
    // Image::at checks no bounds, so this test is what lets stamps hang over the picture's edges.
    if (x < 0 || y < 0 || x >= m_picture.width() || y >= m_picture.height()) return;
    uint32_t& p = m_picture.at(x, y);
    p = erase ? colour : blend(p, colour, weight);
    m_picture.dirty = true;
}

void Graphics::stamp(const Brush& b, int32_t x, int32_t y, bool erase, uint32_t alpha)
{
    // An even size leans up and left: size 4 covers x-2 to x+1, size 21 covers x-10 to x+10.
    const int32_t x0 = x - b.size / 2, y0 = y - b.size / 2;
    for (int32_t i = 0; i < b.size; ++i) {
        for (int32_t j = 0; j < b.size; ++j) {
            const uint32_t m = b.mask[static_cast<size_t>(i) * b.size + j];
            if (erase) {
                // Each nonzero mask cell is replaced in full, so the eraser's edge is hard.
                if (m) put(x0 + j, y0 + i, b.colour, 255, true);
            } else {
                put(x0 + j, y0 + i, b.colour, alpha == 255 ? m : alpha * m / 255, false);
            }
        }
    }
}

void Graphics::line(const Brush& b, int32_t x, int32_t y, int32_t dx, int32_t dy, bool erase)
{
    uint32_t alpha = b.colour >> 24;
    // Overlapping stamps: a translucent pen is thinned by the brush size.
    if (!erase && alpha < 255) alpha /= static_cast<uint32_t>(std::max(1, b.size));
    const int32_t half = b.size / 2;
    // A segment whose box, widened by the brush, misses the picture draws nothing.
    if (std::max(x, x + dx) + b.size < 0 || std::max(y, y + dy) + b.size < 0 ||
        std::min(x, x + dx) - b.size >= m_picture.width() || std::min(y, y + dy) - b.size >= m_picture.height()) {
        return;
    }
    // A zero-length segment also comes here, as vertical with length 0: two stamps on one point
    // and no band.
    if (dx == 0 || dy == 0) {
        const bool vertical = dx == 0;
        const int32_t length = std::abs(vertical ? dy : dx);
        // Start at the upper (left) end.
        const int32_t sx = vertical ? x : std::min(x, x + dx), sy = vertical ? std::min(y, y + dy) : y;
        stamp(b, sx, sy, erase, alpha);
        // The band stops at the bottom (right) edge; the end stamp is drawn all the same.
        const int32_t edge = vertical ? m_picture.height() - sy : m_picture.width() - sx;
        for (int32_t k = 0; k < std::min(length, edge); ++k) {
            for (int32_t a = 0; a < b.size; ++a) {
                const int32_t px = vertical ? sx - half + a : sx + k, py = vertical ? sy + k : sy - half + a;
                put(px, py, b.colour, alpha, erase);
            }
        }
        stamp(b, vertical ? sx : sx + length, vertical ? sy + length : sy, erase, alpha);
        return;
    }
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    int32_t major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
    int32_t cx = x, cy = y;
    if (major < 0) {
        // Drawn from the other end.
        cx += dx;
        cy += dy;
        major = -major;
        minor = -minor;
    }
    // For dx = 10, dy = 3 the step is 19660; the fourth addition gives 78640, so the minor axis
    // moves by one and 13104 is carried on.
    const uint32_t step = static_cast<uint32_t>(std::abs(minor)) * 65536u / static_cast<uint32_t>(major);
    const int32_t dir = minor < 0 ? -1 : 1;
    uint32_t acc = 0;
    for (int32_t k = 0; k < major; ++k) {
        // The major coordinate only grows, so once the brush is past the far edge no later stamp
        // can touch the picture.
        if ((xMajor ? cx : cy) - half >= (xMajor ? m_picture.width() : m_picture.height())) return;
        stamp(b, cx, cy, erase, alpha);
        acc += step;
        if (acc > 0xFFFF) {
            acc -= 0x10000;
            (xMajor ? cy : cx) += dir;
        }
        (xMajor ? cx : cy) += 1;
    }
}

} // namespace WhiteBoard
