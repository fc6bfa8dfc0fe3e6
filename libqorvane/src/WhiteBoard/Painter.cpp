/*
 * Sets up the picture, drawing tools and counters both painters build on, and passes the arrow
 * colour and the draw-info request between callers under the picture's lock.
 */
#include "WhiteBoard/Painter.h"

#include "Log/Log.h"

#include <mutex>

namespace WhiteBoard {

Painter::Painter(uint32_t painterId, uint32_t userId, int32_t width, int32_t height, uint32_t background,
                 bool isLocal)
    : m_painterId(painterId),
      m_userId(userId),
      m_picture(width, height, background),
      m_graphics(m_picture, !isLocal),
      m_isLocal(isLocal)
{
    LOG_MA1("WhiteBoard::Painter[%p]::Painter(%u, %i, %i)", static_cast<void*>(this), painterId, width, height);
}

Painter::~Painter()
{
    LOG_MA1("WhiteBoard::Painter[%p]::~Painter()", static_cast<void*>(this));
}

uint32_t Painter::arrowColour()
{
    // The lock is a plain std::mutex and must not be taken twice: code already holding it reads
    // m_arrowColour directly, as RemotePainter::moveMyArrow does.
    std::lock_guard<std::mutex> lock(m_picture.lock);
    return m_arrowColour;
}

void Painter::setArrowColour(uint32_t colour)
{
    std::lock_guard<std::mutex> lock(m_picture.lock);
    m_arrowColour = colour;
}

void Painter::requestDrawInfo(int32_t x, int32_t y)
{
    std::lock_guard<std::mutex> lock(m_picture.lock);
    m_drawInfo.set(x, y);
    ++*m_changeCount; // the stream's next flush asks
}

// x and y are meaningful after a true result.
bool Painter::takeDrawInfoRequest(int32_t& x, int32_t& y)
{
    std::lock_guard<std::mutex> lock(m_picture.lock);
    return m_drawInfo.take(x, y);
}

} // namespace WhiteBoard
