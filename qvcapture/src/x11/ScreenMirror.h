#pragma once
// QVCapture::ScreenMirror: a monitor's pixels kept between grabs and the clipped frame made from them. While it
// watches the root with XDamage, a refresh copies only the rows the server reported repainted into the
// reused shared-memory image, and a render clips only the repainted rectangles into the frame while the
// clip regions stay the same. Without the extension, with DPI scaling or with an unusual pixel layout
// every copy takes the whole area and every render the whole frame. Owned by one back end, used on
// the capture thread.
#include "ImageGrabber.h"
#include "PixelRegion.h"

#include <X11/extensions/Xdamage.h>
#include <X11/extensions/Xfixes.h>

#include <cstdint>
#include <vector>

namespace QVCapture {

class QVClipTool;
struct CaptureFrame;

class ScreenMirror {
public:
    explicit ScreenMirror(XDisplay* display);
    ~ScreenMirror();
    ScreenMirror(const ScreenMirror&) = delete;
    ScreenMirror& operator=(const ScreenMirror&) = delete;

    // Starts watching repaints of the root window; false without XDamage or XFixes.
    bool watch();
    // Stops watching and forgets the copy.
    void reset();
    bool watching() const noexcept { return m_damage != 0; }
    // The next refresh copies the whole area and the next render clips the whole frame.
    void invalidate() noexcept { m_whole = true; }

    // Brings the copy of the area (x, y, g.srcWidth x g.srcHeight) up to date: the whole area the
    // first time, after a size change or an invalidation and whenever it does not watch; only what
    // was repainted otherwise (nothing when no repaint was reported). False when the server refused:
    // the next refresh copies everything.
    bool refresh(::Drawable root, int32_t x, int32_t y, const OutputGeometry& g);
    // The X error code of the last refused copy (ImageGrabber::lastError).
    int lastError() const noexcept { return m_grabber.lastError(); }
    // The last refresh copied something.
    bool copied() const noexcept { return m_copied; }
    // The copy is all black (CaptureFrame::isBlack); true without a copy.
    bool isBlack() const noexcept;
    // Clips the copy into frame (its own buffer of g's size): all of it when regionsChanged or when
    // it is the first render after a whole copy, else only the rectangles copied since the last render.
    // With the whole area shared and nothing hidden, the frame is the copy itself, marked opaque (its
    // alpha bytes are the server's pad); it stays valid until the next refresh.
    void render(const QVClipTool& clip, bool regionsChanged, CaptureFrame& frame);

private:
    bool takeEvents();
    bool fetchDamage(int32_t x, int32_t y, const OutputGeometry& g, std::vector<Rect>& rects);

    XDisplay* m_display;
    ImageGrabber m_grabber;
    Damage m_damage = 0;
    XserverRegion m_parts = 0;
    int m_eventBase = 0;
    bool m_whole = true;   // the next refresh copies everything
    bool m_copied = false; // the last refresh copied something
    bool m_renderWhole = true;
    int32_t m_x = 0, m_y = 0;
    uint32_t m_width = 0, m_height = 0, m_srcWidth = 0, m_srcHeight = 0;
    uint8_t* m_src = nullptr; // the copy: the grabber's shared memory or its own buffer
    uint32_t m_srcStride = 0;

    std::vector<Rect> m_changed; // frame rectangles copied since the last render
    std::vector<uint8_t> m_pixels;
};

} // namespace QVCapture
