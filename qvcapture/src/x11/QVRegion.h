#pragma once
// QVCapture::QVRegion: in frame coordinates, the visible parts of the shared windows and of the windows that
// are not shared, built from the windows topmost first so that each point belongs to the topmost
// window over it. The capture area is the monitor's rectangle on the virtual screen; a screen point
// maps to ((x - left) * 96 / dpi, (y - top) * 96 / dpi) when dpi is not 96.
#include "PixelRegion.h"

#include <cstdint>

namespace QVCapture {

class QVRegion {
public:
    void setArea(int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t dpi);
    void reset();
    // Adds a window's part inside the area (a screen rectangle) that no window above claimed;
    // false when nothing of it is left or it lies outside the area.
    bool addWindowRegion(const Rect& screenRect, bool shared);
    // Everything that no shared window covers becomes hidden.
    void hideRest();
    Rect frameArea() const;
    Rect toFrame(const Rect& screen) const;

    bool hasShared() const noexcept { return m_hasShared; }
    bool hasHidden() const noexcept { return m_hasHidden; }
    const PixelRegion& shared() const noexcept { return m_shared; }
    const PixelRegion& hidden() const noexcept { return m_hidden; }

protected:
    PixelRegion m_shared, m_hidden, m_scratch;
    bool m_hasShared = false, m_hasHidden = false;
    int32_t m_left = 0, m_top = 0, m_right = 0, m_bottom = 0;
    uint32_t m_dpi = 96;
};

} // namespace QVCapture
