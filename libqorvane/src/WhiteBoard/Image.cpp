/*
 * Holds the pixels as one row-by-row block, refilled with the background on clear or resize.
 */
#include "WhiteBoard/Image.h"

#include <algorithm>

namespace WhiteBoard {

Image::Image(int32_t width, int32_t height, uint32_t background)
{
    resize(width, height, background);
}

void Image::clear()
{
    std::fill(m_pixels.begin(), m_pixels.end(), m_background);
    dirty = true;
}

void Image::resize(int32_t width, int32_t height, uint32_t background)
{
    m_width = std::max(0, width);
    m_height = std::max(0, height);
    m_background = background;
    // Old content is dropped, so callers redraw; earlier pixels() pointers may dangle.
    m_pixels.assign(static_cast<size_t>(m_width) * m_height, background);
}

} // namespace WhiteBoard
