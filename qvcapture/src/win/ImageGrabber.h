#pragma once
// ImageGrabber: copies a rectangle of the root window into memory, through a shared-memory image
// (XShm) when the server offers it, else with XGetImage; then into a BGRA buffer of the output
// size, scaled down by area averaging when the output is DPI-scaled. Owned by one back end, used on
// the capture thread.
#include "IQVCapture.h"

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <cstdint>
#include <vector>

class XDisplay;

class ImageGrabber {
public:
    explicit ImageGrabber(XDisplay* display);
    ~ImageGrabber();
    ImageGrabber(const ImageGrabber&) = delete;
    ImageGrabber& operator=(const ImageGrabber&) = delete;

    // Grabs the drawable's area (x, y, g.srcWidth x g.srcHeight) into out (g.width x g.height,
    // stride width x 4, alpha 0). False when the server refused.
    bool grab(::Drawable drawable, int32_t x, int32_t y, const OutputGeometry& g, std::vector<uint8_t>& out);
    bool usesShm() const noexcept { return m_shm; }

    // An XImage's pixels to BGRA (32-bit images with the usual masks are copied row by row).
    static bool toBgra(XImage* image, uint8_t* dst, uint32_t dstride);

private:
    void releaseShm();
    bool ensureShm(uint32_t w, uint32_t h);

    XDisplay* m_display;
    bool m_shm = false;
    XImage* m_image = nullptr;
    XShmSegmentInfo m_info{};
    std::vector<uint8_t> m_scratch;
};
