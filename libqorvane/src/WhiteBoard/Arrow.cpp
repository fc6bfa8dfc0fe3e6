/*
 * Keeps a coloured sprite and the picture pixels beneath it, so that moving the arrow is a
 * restore, a save and a copy, in that order.
 */
#include "WhiteBoard/Arrow.h"

#include "Log/Log.h"

#include <algorithm>
#include <cstdlib>

namespace WhiteBoard {

Arrow::Arrow(uint32_t userId) : Shape(kWidth, kHeight, 0xFF0000FFu), userId(userId)
{
    LOG_MA1("WB: Arrow[%p]::Arrow()", static_cast<void*>(this));
}

Arrow::~Arrow()
{
    LOG_MA1("WB: Arrow[%p]::~Arrow()", static_cast<void*>(this));
}

void Arrow::makeBitmap(uint32_t colour)
{
    clear();
    setColour(colour);
    moveTo(0, 11);
    // The shaft spans rows 11 to 30 and the head rows 0 to 41, narrowing to its tip at column 60.
    const int32_t outline[][2] = {{40, 11}, {40, 0}, {60, 20}, {60, 21}, {40, 41}, {40, 30}, {0, 30}, {0, 11}};
    for (const auto& p : outline) lineTo(p[0], p[1]);
    fill();
    m_bitmapReady = true;
}

void Arrow::erase(Image& picture)
{
    if (!m_drawn) return;
    size_t i = 0;
    // Walks the rectangle row by row exactly as draw saved it; the picture must still have the
    // size it had then.
    for (int32_t y = m_sy0; y <= m_sy1; ++y)
        for (int32_t x = m_sx0; x <= m_sx1; ++x) picture.at(x, y) = m_saved[i++];
    picture.dirty = true;
    m_drawn = false;
}

void Arrow::draw(Image& picture, int32_t x, int32_t y, uint32_t colour)
{
    if (!m_bitmapReady || colour != this->colour()) {
        LOG_DBG("WB: Arrow[%p] generate bitmap (%i, %i, %08X)", static_cast<void*>(this), x, y, colour);
        makeBitmap(colour);
    }
    // The old arrow must go before the new background is saved, or its pixels would be saved as
    // background.
    erase(picture);
    // Centre (100, 50) gives the box (69, 29) to (131, 71), edges included.
    m_x0 = x - kWidth / 2;
    m_y0 = y - kHeight / 2;
    m_x1 = m_x0 + kWidth;
    m_y1 = m_y0 + kHeight;
    m_sx0 = std::max(0, m_x0);
    m_sy0 = std::max(0, m_y0);
    m_sx1 = std::min(picture.width() - 1, m_x1);
    m_sy1 = std::min(picture.height() - 1, m_y1);
    m_saved.clear();
    // Wholly outside the picture nothing is saved or drawn, but the position stays for a later
    // redraw.
    if (m_sx0 > m_sx1 || m_sy0 > m_sy1) {
        m_drawn = false;
        return;
    }
    for (int32_t yy = m_sy0; yy <= m_sy1; ++yy)
        for (int32_t xx = m_sx0; xx <= m_sx1; ++xx) m_saved.push_back(picture.at(xx, yy));
    for (int32_t by = 0; by < kHeight; ++by)
        for (int32_t bx = 0; bx < kWidth; ++bx) {
            const uint32_t p = at(bx, by);
            const int32_t px = m_x0 + bx, py = m_y0 + by;
            // Zero pixels are the sprite's transparent part and leave the picture as it is.
            if (p && px >= 0 && py >= 0 && px < picture.width() && py < picture.height()) picture.at(px, py) = p;
        }
    picture.dirty = true;
    m_drawn = true;
}

uint32_t Arrow::distance(int32_t x, int32_t y) const
{
    return x >= m_x0 && x <= m_x1 && y >= m_y0 && y <= m_y1 ? 0 : 1000000000u;
}

} // namespace WhiteBoard
