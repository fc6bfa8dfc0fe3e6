/*
 * Splits the capture area between shared and unshared windows. Each window is cut to the area and
 * converted to frame coordinates in the scratch region, then loses what earlier windows claimed,
 * and the rest joins its own region. Callers therefore set the area first, reset, and add windows
 * topmost first.
 */
#include "QVRegion.h"

namespace QVCapture {

void QVRegion::setArea(int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t dpi)
{
    m_left = left;
    m_top = top;
    m_right = right;
    m_bottom = bottom;
    m_dpi = dpi ? dpi : 96;
}

void QVRegion::reset()
{
    m_shared.clear();
    m_hidden.clear();
    m_hasShared = m_hasHidden = false;
}

Rect QVRegion::toFrame(const Rect& s) const
{
    Rect r{s.left - m_left, s.top - m_top, s.right - m_left, s.bottom - m_top};
    if (m_dpi != 96) {
        // The product is widened to 64 bits and stays signed for points left of the area. At 144
        // dpi an offset of 300 becomes 300 * 96 / 144 = 200.
        r.left = static_cast<int32_t>(int64_t(r.left) * 96 / m_dpi);
        r.top = static_cast<int32_t>(int64_t(r.top) * 96 / m_dpi);
        r.right = static_cast<int32_t>(int64_t(r.right) * 96 / m_dpi);
        r.bottom = static_cast<int32_t>(int64_t(r.bottom) * 96 / m_dpi);
    }
    return r;
}

Rect QVRegion::frameArea() const
{
    return toFrame(Rect{m_left, m_top, m_right, m_bottom});
}

int QVRegion::windowArea(const Rect& screenRect)
{
    const Rect inside = intersect(screenRect, Rect{m_left, m_top, m_right, m_bottom});
    if (inside.empty()) return kOutside;
    // A part that scaling makes empty leaves the scratch region empty, so it claims nothing.
    const Rect r = toFrame(inside);
    if (r.empty())
        m_scratch.clear();
    else
        m_scratch.set(r);
    return kInside;
}

void QVRegion::setFrameArea()
{
    m_scratch.set(frameArea());
}

bool QVRegion::addWindowRegion(const Rect& screenRect, bool shared)
{
    if (windowArea(screenRect) != kInside) return false;
    return addScratch(shared);
}

bool QVRegion::addScratch(bool shared)
{
    if (m_scratch.empty()) return false;
    PixelRegion& mine = shared ? m_shared : m_hidden;
    bool& hasMine = shared ? m_hasShared : m_hasHidden;
    const PixelRegion& other = shared ? m_hidden : m_shared;
    const bool hasOther = shared ? m_hasHidden : m_hasShared;
    if (hasOther) {
        // Earlier windows lie on top and keep their claim: after a shared window at x 0 to 100, a
        // hidden one at 50 to 150 gets only 100 to 150.
        m_scratch.subtract(other);
        if (m_scratch.empty()) return false;
    }
    if (!hasMine) {
        mine = m_scratch;
        hasMine = true;
        return true;
    }
    m_scratch.subtract(mine);
    if (m_scratch.empty()) return false;
    mine.unite(m_scratch);
    return true;
}

void QVRegion::hideRest()
{
    if (!m_hasShared) return;
    setFrameArea();
    m_hidden = m_scratch;
    m_hidden.subtract(m_shared);
    // False when the shared windows cover the whole frame, which lets the frame be copied without
    // any mosaic.
    m_hasHidden = !m_hidden.empty();
}

} // namespace QVCapture
