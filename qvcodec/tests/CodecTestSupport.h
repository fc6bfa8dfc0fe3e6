/*
 * Supplies the codec tests with input: bits() turns a readable bit string into bytes, and
 * makeScreen() paints a Picture that stands for one kind of screen content. The pictures depend
 * only on kind, size and seed, so two calls with equal arguments give equal pixels. Painting goes
 * through set() and fill() on a buffer that starts out fully transparent.
 */
#pragma once
// Test helpers of the screen codec: bit strings written by hand as bytes, and synthetic screens.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace CodecTest {

// '0' and '1' in order, MSB first; blanks separate fields. The tail is padded with 1-bits.
inline std::vector<uint8_t> bits(std::string_view s)
{
    std::vector<uint8_t> out;
    int n = 0;
    uint8_t acc = 0;
    for (char ch : s) {
        if (ch == ' ' || ch == '|') continue;
        if (ch != '0' && ch != '1') throw std::invalid_argument("bad bit");
        acc = static_cast<uint8_t>((acc << 1) | (ch - '0'));
        if (++n == 8) {
            out.push_back(acc);
            n = 0;
            acc = 0;
        }
    }
    // Shifts the leftover bits to the top and sets the rest: "101" leaves acc 5 and n 3, giving
    // 10100000 | 00011111 = 0xBF. A string of whole bytes gets no padding byte.
    if (n) out.push_back(static_cast<uint8_t>((acc << (8 - n)) | ((1 << (8 - n)) - 1)));
    return out;
}

// A B, G, R, A picture (as the encoder reads it), stride 4 * width.
struct Picture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;

    Picture(int32_t w, int32_t h) : width(w), height(h), pixels(static_cast<size_t>(w) * h * 4, 0) {}
    int32_t stride() const { return 4 * width; }
    // Coordinates are not checked, so callers must stay inside the picture.
    void set(int32_t x, int32_t y, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255)
    {
        uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
        p[0] = b;
        p[1] = g;
        p[2] = r;
        p[3] = a;
    }
    void fill(int32_t x0, int32_t y0, int32_t w, int32_t h, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255)
    {
        // Clips at the right and bottom edges only; x0 and y0 must not be negative.
        for (int32_t y = y0; y < y0 + h && y < height; ++y)
            for (int32_t x = x0; x < x0 + w && x < width; ++x) set(x, y, r, g, b, a);
    }
};

// Kinds of screen content.
enum class Content { Text, Ui, Photo, Gradient };

inline Picture makeScreen(Content kind, int32_t w, int32_t h, uint32_t seed = 1)
{
    Picture pic(w, h);
    std::mt19937 rng(seed);
    switch (kind) {
    case Content::Text: {
        pic.fill(0, 0, w, h, 255, 255, 255);
        // Rows of glyph-like strokes in two ink colours.
        for (int32_t line = 4; line + 10 < h; line += 14) {
            for (int32_t x = 4; x + 6 < w; x += 7) {
                if (rng() % 5 == 0) continue;
                const uint32_t shape = rng();
                // A glyph is 5 wide and 8 high, 40 cells drawn from 32 random bits, so the last 8
                // cells repeat the first 8 bits. The loop limits keep the cells inside the
                // picture.
                for (int32_t i = 0; i < 40; ++i) {
                    if (shape & (1u << (i % 32))) pic.set(x + i % 5, line + i / 5, 20, 20, (line / 14) % 3 ? 20 : 160);
                }
            }
        }
        break;
    }
    case Content::Ui:
        pic.fill(0, 0, w, h, 236, 236, 240);
        pic.fill(0, 0, w, 24, 40, 70, 130);
        for (int32_t i = 0; i < 6; ++i) {
            // The halves are used as divisors, so w and h must be at least 2.
            const int32_t x = static_cast<int32_t>(rng() % (w / 2)), y = 30 + static_cast<int32_t>(rng() % (h / 2));
            pic.fill(x, y, w / 3, h / 4, 250, 250, 250);
            pic.fill(x, y, w / 3, 2, 120, 120, 120);
            pic.fill(x + 6, y + 8, 40, 12, 60, 130, 220);
        }
        break;
    case Content::Photo:
        // Smooth colour fields with grain.
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                const int32_t n = static_cast<int32_t>(rng() % 16);
                // v stays within 110 ± 80, that is 30 to 190. With up to 15 of grain the three
                // channels remain below 256 and do not wrap in the casts.
                const int32_t v = 110 + static_cast<int32_t>(50 * std::sin(x / 9.0) + 30 * std::cos(y / 7.0));
                pic.set(x, y, static_cast<uint8_t>(v + n), static_cast<uint8_t>(230 - v + n),
                        static_cast<uint8_t>(90 + (x + y) % 64 + n));
            }
        break;
    case Content::Gradient:
        // Red runs from 0 to 255 across and green likewise downwards: at width 200, x = 100 gives
        // 25500 / 199 = 128. Both sizes must exceed 1 because of the division by size - 1.
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                pic.set(x, y, static_cast<uint8_t>(x * 255 / (w - 1)), static_cast<uint8_t>(y * 255 / (h - 1)),
                        static_cast<uint8_t>(128));
        break;
    }
    return pic;
}

} // namespace CodecTest
