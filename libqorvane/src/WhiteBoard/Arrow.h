#pragma once
// WhiteBoard::Arrow: a pointer arrow drawn as a 62 x 42 sprite whose background is saved and put
// back when it is erased. Its bitmap is the shape's, outlined and filled in the arrow's colour.
// Used under the picture's lock.
#include "WhiteBoard/Image.h"
#include "WhiteBoard/Shape.h"

#include <cstdint>
#include <vector>

namespace WhiteBoard {

class Arrow : public Shape {
public:
    static constexpr int32_t kWidth = 62, kHeight = 42;

    explicit Arrow(uint32_t userId = 0);
    virtual ~Arrow();

    // Draws the arrow centred at (x, y) in colour, restoring its last place first.
    void draw(Image& picture, int32_t x, int32_t y, uint32_t colour);
    void erase(Image& picture);
    // Draws it again where it was, in its colour.
    void redraw(Image& picture) { draw(picture, centreX(), centreY(), colour()); }
    // 0 inside the rectangle (edges included), else far.
    virtual uint32_t distance(int32_t x, int32_t y) const;
    // The rectangle and the box (x0, y0)-(x1, y1) share a pixel, edges included.
    bool overlaps(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const noexcept
    {
        return x0 <= m_x1 && m_x0 <= x1 && y0 <= m_y1 && m_y0 <= y1;
    }

    bool drawn() const noexcept { return m_drawn; }
    int32_t centreX() const noexcept { return m_x0 + kWidth / 2; }
    int32_t centreY() const noexcept { return m_y0 + kHeight / 2; }

    uint32_t userId;
    uint32_t itemId = 0;

private:
    void makeBitmap(uint32_t colour);

    bool m_bitmapReady = false;
    bool m_drawn = false;
    int32_t m_x0 = 0, m_y0 = 0, m_x1 = 0, m_y1 = 0;
    // The saved background: the clipped rectangle and its pixels.
    int32_t m_sx0 = 0, m_sy0 = 0, m_sx1 = 0, m_sy1 = 0;
    std::vector<uint32_t> m_saved;
};

} // namespace WhiteBoard
