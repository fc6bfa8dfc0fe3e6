#pragma once
// QVCodec::Rect: a rectangle of the screen codec, x, y, width, height; empty when width * height = 0.
#include <algorithm>
#include <cstdint>

namespace QVCodec {

struct Rect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;

    bool empty() const noexcept { return width <= 0 || height <= 0; }
    bool operator==(const Rect&) const = default;

    // The bounding box of both; an empty side gives the other.
    static Rect unite(const Rect& a, const Rect& b) noexcept
    {
        if (a.empty()) return b;
        if (b.empty()) return a;
        const int32_t x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
        const int32_t x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

} // namespace QVCodec
