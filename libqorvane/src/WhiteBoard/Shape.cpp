#include "WhiteBoard/Shape.h"

#include "Log/Log.h"

#include <algorithm>
#include <cstdlib>

namespace WhiteBoard {

Shape::Shape(int32_t width, int32_t height, uint32_t colour)
    : m_bitmap(static_cast<size_t>(std::max(0, width)) * std::max(0, height), 0),
      m_width(std::max(0, width)),
      m_height(std::max(0, height)),
      m_colour(colour)
{}

void Shape::clear()
{
    std::fill(m_bitmap.begin(), m_bitmap.end(), 0);
    dirty = true;
}

void Shape::moveTo(int32_t x, int32_t y) noexcept
{
    m_penX = x;
    m_penY = y;
}

void Shape::set(int32_t x, int32_t y) noexcept
{
    if (x >= 0 && y >= 0 && x < m_width && y < m_height) m_bitmap[static_cast<size_t>(y) * m_width + x] = m_colour;
}

void Shape::lineTo(int32_t x, int32_t y)
{
    const int32_t dx = x - m_penX, dy = y - m_penY;
    if (dx == 0 || dy == 0) {
        for (int32_t yy = std::min(m_penY, y); yy <= std::max(m_penY, y); ++yy)
            for (int32_t xx = std::min(m_penX, x); xx <= std::max(m_penX, x); ++xx) set(xx, yy);
    } else if (std::abs(dx) >= std::abs(dy)) {
        // From the left end, one row towards the other end each time the 16.16 sum passes 1.
        int32_t cx = m_penX, cy = m_penY, ddx = dx, ddy = dy;
        if (ddx < 0) {
            cx = x;
            cy = y;
            ddx = -ddx;
            ddy = -ddy;
        }
        const uint32_t step = static_cast<uint32_t>(std::abs(ddy)) * 65536u / static_cast<uint32_t>(ddx);
        uint32_t acc = 0;
        for (int32_t k = 0; k < ddx; ++k) {
            set(cx, cy);
            acc += step;
            if (acc > 0xFFFF) {
                acc -= 0x10000;
                cy += ddy < 0 ? -1 : 1;
            }
            ++cx;
        }
    } else {
        LOG_PNC(">>>>>>>>>>>>>> do_drawVLikeLine %ix%i", dx, dy);
    }
    set(x, y);
    dirty = true;
    m_penX = x;
    m_penY = y;
}

void Shape::fill()
{
    for (int32_t y = 0; y < m_height; ++y) {
        uint32_t* row = &m_bitmap[static_cast<size_t>(y) * m_width];
        bool inside = false;
        int32_t filledFrom = -1;
        for (int32_t x = 0; x < m_width;) {
            if (row[x]) {
                while (x < m_width && row[x]) ++x; // an edge
                inside = !inside;
                filledFrom = inside ? x : -1;
                continue;
            }
            if (inside) row[x] = m_colour;
            ++x;
        }
        // A row that ends inside was not closed: take its fill back.
        if (inside && filledFrom >= 0)
            for (int32_t x = filledFrom; x < m_width; ++x) row[x] = 0;
    }
    dirty = true;
}

} // namespace WhiteBoard
