#pragma once
// QVCapture::QVRegion: in frame coordinates, the visible parts of the shared windows and of the windows that
// are not shared, built from the windows topmost first so that each point belongs to the topmost
// window over it. The capture area is the monitor's rectangle on the virtual screen; a screen point
// maps to ((x - left) * 96 / dpi, (y - top) * 96 / dpi) when dpi is not 96.
#include "PixelRegion.h"

#include <cstdint>

namespace QVCapture {

// One window of a grab's list, topmost first: its X id, whether it is shared, its rectangle on the
// virtual screen.
struct ZOrderWindow {
    unsigned long window = 0;
    bool shared = false;
    Rect rect;
};

class QVRegion {
public:
    void setArea(int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t dpi);
    void reset();
    // 1 when the window (a screen rectangle) lies outside the area, 2 when the scratch region now
    // holds its part inside the area in frame coordinates (a window whose rectangle cannot be read
    // never gets here: the walk leaves it out with its log line).
    int windowArea(const Rect& screenRect);
    // The scratch region becomes the frame area.
    void setFrameArea();
    // Adds a window's part inside the area (a screen rectangle) that no window above claimed;
    // false when nothing of it is left or it lies outside the area.
    bool addWindowRegion(const Rect& screenRect, bool shared);
    // Everything that no shared window covers becomes hidden.
    void hideRest();
    Rect frameArea() const;
    Rect toFrame(const Rect& screen) const;

    static constexpr int kOutside = 1, kInside = 2;

    bool hasShared() const noexcept { return m_hasShared; }
    bool hasHidden() const noexcept { return m_hasHidden; }
    const PixelRegion& shared() const noexcept { return m_shared; }
    const PixelRegion& hidden() const noexcept { return m_hidden; }

protected:
    // addWindowRegion's step after windowArea gave kInside.
    bool addScratch(bool shared);

    PixelRegion m_shared, m_hidden, m_scratch;
    bool m_hasShared = false, m_hasHidden = false;
    int32_t m_left = 0, m_top = 0, m_right = 0, m_bottom = 0;
    uint32_t m_dpi = 96;
};

} // namespace QVCapture
