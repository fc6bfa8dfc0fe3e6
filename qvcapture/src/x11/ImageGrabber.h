#pragma once
// QVCapture::ImageGrabber: copies a rectangle of the root window into memory, through a shared-memory image
// (XShm) when the server offers it, else with XGetImage; then into a BGRA buffer of the output
// size, scaled down by area averaging when the output is DPI-scaled. Owned by one back end, used on
// the capture thread.
#include "IQVCapture.h"

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <cstdint>
#include <vector>

namespace QVCapture {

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
    // The same without a copy where it can: an unscaled 32-bit image with the usual masks is left
    // in the shared memory (pixels and stride point there, valid until the next grab), anything
    // else is converted into the grabber's own buffer. The alpha bytes are then undefined.
    bool grabInPlace(::Drawable drawable, int32_t x, int32_t y, const OutputGeometry& g, uint8_t*& pixels,
                     uint32_t& stride);
    // Copies rows top..bottom (exclusive) of the area the last grabInPlace left in the shared memory
    // again, in place. False when that grab's pixels are not there or the server refused.
    bool refreshRows(::Drawable drawable, int32_t x, int32_t y, uint32_t top, uint32_t bottom);
    bool usesShm() const noexcept { return m_shm; }
    // The X error code that made the last grab fail; 0 when it failed without one or did not fail.
    int lastError() const noexcept { return m_lastError; }

    // An XImage's pixels to BGRA (32-bit images with the usual masks are copied row by row).
    static bool toBgra(XImage* image, uint8_t* dst, uint32_t dstride);

private:
    void releaseShm();
    static bool isDirect(const XImage* image);
    bool ensureShm(uint32_t w, uint32_t h);

    XDisplay* m_display;
    bool m_shm = false;
    int m_lastError = 0;
    XImage* m_image = nullptr;
    bool m_inShm = false; // the last grabInPlace left its pixels in m_image
    XShmSegmentInfo m_info{};
    std::vector<uint8_t> m_scratch, m_out;
};

} // namespace QVCapture
