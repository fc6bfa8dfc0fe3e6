/*
 * Polls the pointer and its XFixes cursor image, and turns that image into a PNG on request.
 * getPosition() stores the pixels, size, hot spot and serial in the members; getShape() works from
 * them without asking the server again. A shape counts as changed until getShape() has delivered
 * it, since only then is its serial remembered.
 */
#include "CursorCaptureWin.h"

#include "ImageGrabber.h"
#include "ImageScale.h"
#include "Log/Log.h"
#include "PngEncoder.h"
#include "XDisplay.h"

#include <X11/extensions/Xfixes.h>

namespace QVCapture {

CursorCaptureWin::CursorCaptureWin() : m_display(XDisplay::open()) {}

CursorCaptureWin::~CursorCaptureWin() = default;

void CursorCaptureWin::getPosition(Position& pos)
{
    // A fresh reading: a cursor that is not shown names no shape.
    m_showing = false;
    m_serial = 0;
    if (m_display) {
        Display* dpy = m_display->get();
        ::Window root = 0, child = 0;
        int rx = 0, ry = 0, wx = 0, wy = 0;
        unsigned int mask = 0;
        int eventBase = 0, errorBase = 0;
        XErrorTrap trap(dpy);
        // XQueryPointer returns False when the pointer is on another screen; no image is requested
        // then and the cursor counts as hidden.
        const bool onScreen = XQueryPointer(dpy, m_display->root(), &root, &child, &rx, &ry, &wx, &wy, &mask);
        XFixesCursorImage* image =
            onScreen && XFixesQueryExtension(dpy, &eventBase, &errorBase) ? XFixesGetCursorImage(dpy) : nullptr;
        if (trap.failed() && !image) {
            LOG_FLT("GetCursorInfo failed, error: 0x%08x", static_cast<unsigned>(trap.lastError()));
            return;
        }
        if (image) {
            // Bounded: X cursors are small; a larger claim is treated as no shape.
            if (image->width > 0 && image->height > 0 && image->width <= 512 && image->height <= 512) {
                m_showing = true;
                m_serial = image->cursor_serial;
                m_width = image->width;
                m_height = image->height;
                m_hotX = image->xhot;
                m_hotY = image->yhot;
                // Widened to size_t before multiplying, and the side limit above keeps this at 1
                // MiB or less.
                m_bgra.resize(size_t(m_width) * m_height * 4);
                for (size_t i = 0; i < size_t(m_width) * m_height; ++i) {
                    // Premultiplied ARGB to straight BGRA.
                    const uint32_t p = static_cast<uint32_t>(image->pixels[i]);
                    const uint32_t a = p >> 24;
                    // Undoes the premultiplication: alpha 128 with colour 64 gives 64 * 255 / 128
                    // = 127. A colour greater than its alpha is capped at 255, and alpha 0 gives
                    // black instead of a division by zero.
                    auto un = [a](uint32_t c) -> uint8_t {
                        return static_cast<uint8_t>(a ? std::min(255u, c * 255 / a) : 0);
                    };
                    m_bgra[i * 4 + 0] = un(p & 0xFF);
                    m_bgra[i * 4 + 1] = un((p >> 8) & 0xFF);
                    m_bgra[i * 4 + 2] = un((p >> 16) & 0xFF);
                    m_bgra[i * 4 + 3] = static_cast<uint8_t>(a);
                }
                pos.x = image->x;
                pos.y = image->y;
            }
            XFree(image);
        }
    }
    if (m_showing) {
        // Compared with the last delivered shape, not the last one read, so a change stays
        // reported until getShape() succeeds.
        pos.shapeChanged = m_serial != m_lastShape;
    } else {
        pos.shapeChanged = false;
        pos.x = pos.y = kHidden;
    }
}

bool CursorCaptureWin::getShape(std::vector<uint8_t>& png, int32_t& hotX, int32_t& hotY, uint32_t dpi)
{
    if (!m_showing) {
        png = PngEncoder::transparentPixel();
        hotX = hotY = 0;
        // The serial is 0 while nothing is shown, so a cursor that reappears with a nonzero serial
        // is reported as changed, even if it looks as before.
        m_lastShape = m_serial;
        return true;
    }
    LOG_DG2("Build colored cursor %ix%i", static_cast<int>(m_width), static_cast<int>(m_height));
    // Works on a copy, so m_bgra stays at full size for another call.
    std::vector<uint8_t> pixels = m_bgra;
    uint32_t w = m_width, h = m_height;
    int32_t hx = m_hotX, hy = m_hotY;
    if (dpi == 0) {
        LOG_WRN("DPI is zero, reset to default");
    } else if (dpi != 96) {
        // Multiplied before dividing to keep precision: a hot spot at 10 with 144 DPI becomes 960
        // / 144 = 6.
        hx = static_cast<int32_t>(uint32_t(hx) * 96 / dpi);
        hy = static_cast<int32_t>(uint32_t(hy) * 96 / dpi);
        float rest = 96.0f / static_cast<float>(dpi);
        float fw = static_cast<float>(w), fh = static_cast<float>(h);
        // Each pass shrinks to no less than three quarters. At 192 DPI the factor 0.5 is split
        // into 0.75, 0.75 and about 0.89, taking a side of 48 through 36 and 27 to about 24. Below
        // 96 DPI a single pass enlarges the image.
        do {
            const float step = rest < 0.75f ? 0.75f : rest;
            rest = rest < 0.75f ? rest / 0.75f : 1.0f;
            // The size is carried as a float, so rounding in one pass does not add up in the next.
            fw *= step;
            fh *= step;
            // A very small cursor keeps at least one pixel a side.
            const uint32_t nw = std::max(1u, static_cast<uint32_t>(fw)), nh = std::max(1u, static_cast<uint32_t>(fh));
            std::vector<uint8_t> next(size_t(nw) * nh * 4);
            ImageScale::scaleBgra(pixels.data(), w, h, w * 4, next.data(), nw, nh, nw * 4);
            pixels.swap(next);
            w = nw;
            h = nh;
        } while (rest < 1.0f);
    }
    // On failure m_lastShape stays as it was, so the next getPosition() that sees this cursor
    // reports the change again.
    if (!encodePng(pixels, w, h, png)) {
        LOG_FLT("Can't convert cursor image into PNG");
        return false;
    }
    hotX = hx;
    hotY = hy;
    m_lastShape = m_serial;
    return true;
}

bool CursorCaptureWin::encodePng(const std::vector<uint8_t>& bgra, uint32_t width, uint32_t height,
                                 std::vector<uint8_t>& png)
{
    if (bgra.size() < size_t(width) * height * 4) return false;
    return PngEncoder::encodeBgra(bgra.data(), width, height, width * 4, png);
}

} // namespace QVCapture
