#pragma once
// QVCapture::PixelRegion: a set of pixels as disjoint rectangles (right and bottom exclusive), standing in for the
// system's region objects: union, difference, intersection with a box, bounding box. Plain value. After every
// change the rectangles are in the system's banded form: bands of rows sorted top to bottom, each band's
// rectangles sorted left to right with touching ones joined, and a band that repeats the one above joined to it.
#include <cstdint>
#include <vector>

namespace QVCapture {

struct Rect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool empty() const noexcept { return right <= left || bottom <= top; }
    int64_t area() const noexcept { return empty() ? 0 : int64_t(right - left) * (bottom - top); }
    bool operator==(const Rect& o) const noexcept
    {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
};

Rect intersect(const Rect& a, const Rect& b) noexcept;

class PixelRegion {
public:
    PixelRegion() = default;
    explicit PixelRegion(const Rect& r) { set(r); }

    void set(const Rect& r);
    void clear() noexcept { m_rects.clear(); }
    bool empty() const noexcept { return m_rects.empty(); }
    void subtract(const PixelRegion& other);
    void unite(const PixelRegion& other);
    void intersect(const Rect& box);
    Rect boundingBox() const noexcept;
    int64_t area() const noexcept;
    bool contains(int32_t x, int32_t y) const noexcept;
    const std::vector<Rect>& rects() const noexcept { return m_rects; }

private:
    void normalize();

    std::vector<Rect> m_rects;
};

} // namespace QVCapture
