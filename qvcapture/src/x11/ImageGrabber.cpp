/*
 * Fetches a drawable's pixels along one of two routes, a shared-memory image kept between grabs or
 * a one-off XGetImage, and brings them to BGRA. grab converts and, if needed, scales into the
 * caller's buffer; grabInPlace hands out the shared memory itself when its layout already fits and
 * falls back to grab otherwise. refreshRows depends on the state grabInPlace leaves behind: it
 * works only while m_inShm says that the last such grab stayed in the segment.
 */
#include "ImageGrabber.h"

#include "ImageScale.h"
#include "Log/Log.h"
#include "XDisplay.h"

#include <X11/Xutil.h>

#include <algorithm>
#include <cstring>
#include <sys/ipc.h>
#include <sys/shm.h>

namespace QVCapture {

ImageGrabber::ImageGrabber(XDisplay* display) : m_display(display)
{
    if (m_display) m_shm = XShmQueryExtension(m_display->get());
}

ImageGrabber::~ImageGrabber()
{
    releaseShm();
}

// Undoes ensureShm in order: the server detaches first, and XSync waits until it has done so. The
// pixels belong to the segment and not to the XImage, so data is cleared before the image is
// destroyed and the mapping is given back with shmdt. With no image, only m_inShm is cleared.
void ImageGrabber::releaseShm()
{
    m_inShm = false;
    if (!m_image) return;
    XShmDetach(m_display->get(), &m_info);
    XSync(m_display->get(), False);
    m_image->data = nullptr;
    XDestroyImage(m_image);
    m_image = nullptr;
    shmdt(m_info.shmaddr);
    m_info = XShmSegmentInfo{};
}

// Keeps a single segment and reuses it while the size stays the same; a new size releases the old
// one first, which ends any in-place pixels. On false m_image is null, and the callers take the
// XGetImage route.
bool ImageGrabber::ensureShm(uint32_t w, uint32_t h)
{
    if (m_image && uint32_t(m_image->width) == w && uint32_t(m_image->height) == h) return true;
    releaseShm();
    Display* dpy = m_display->get();
    const int screen = m_display->screen();
    m_image =
        XShmCreateImage(dpy, DefaultVisual(dpy, screen), DefaultDepth(dpy, screen), ZPixmap, nullptr, &m_info, w, h);
    if (!m_image) return false;
    // Sized by the row pitch Xlib chose, which may include padding beyond the pixels.
    m_info.shmid = shmget(IPC_PRIVATE, size_t(m_image->bytes_per_line) * h, IPC_CREAT | 0600);
    if (m_info.shmid < 0) {
        XDestroyImage(m_image);
        m_image = nullptr;
        return false;
    }
    m_info.shmaddr = m_image->data = static_cast<char*>(shmat(m_info.shmid, nullptr, 0));
    m_info.readOnly = False;
    XErrorTrap trap(dpy);
    const bool attached = XShmAttach(dpy, &m_info);
    // Marked for removal at once: it goes when both sides have detached.
    shmctl(m_info.shmid, IPC_RMID, nullptr);
    // XShmAttach returning true means only that the request was sent. A refusal by the server
    // arrives as an X error, so the trap has to be asked as well.
    if (!attached || trap.failed()) {
        m_image->data = nullptr;
        XDestroyImage(m_image);
        m_image = nullptr;
        shmdt(m_info.shmaddr);
        m_info = XShmSegmentInfo{};
        return false;
    }
    return true;
}

// True when the bytes in memory already run blue, green, red, unused, so that rows can be copied
// or used as they are.
bool ImageGrabber::isDirect(const XImage* image)
{
    return image->bits_per_pixel == 32 && image->red_mask == 0xFF0000 && image->green_mask == 0xFF00 &&
           image->blue_mask == 0xFF && image->byte_order == LSBFirst && image->bytes_per_line >= image->width * 4;
}

bool ImageGrabber::toBgra(XImage* image, uint8_t* dst, uint32_t dstride)
{
    const uint32_t w = static_cast<uint32_t>(image->width), h = static_cast<uint32_t>(image->height);
    // A row of w pixels needs w * 4 bytes; a shorter stride would make rows overwrite each other.
    if (dstride / 4 < w) return false;
    // Images of pixmaps carry no visual: deep ones use the usual TrueColor layout.
    if (!image->red_mask && !image->green_mask && !image->blue_mask && image->depth >= 24) {
        image->red_mask = 0xFF0000;
        image->green_mask = 0xFF00;
        image->blue_mask = 0xFF;
    }
    const bool direct = isDirect(image);
    for (uint32_t y = 0; y < h; ++y) {
        uint8_t* out = dst + size_t(y) * dstride;
        if (direct) {
            const uint8_t* in = reinterpret_cast<const uint8_t*>(image->data) + size_t(y) * image->bytes_per_line;
            for (uint32_t x = 0; x < w; ++x) {
                uint32_t p;
                std::memcpy(&p, in + x * 4, 4);
                // Clears the unused byte, which becomes alpha 0. On a little-endian host the bytes
                // 33 22 11 FF read as 0xFF112233 and are stored as 33 22 11 00.
                p &= 0x00FFFFFFu;
                std::memcpy(out + x * 4, &p, 4);
            }
            continue;
        }
        for (uint32_t x = 0; x < w; ++x) {
            const unsigned long p = XGetPixel(image, static_cast<int>(x), static_cast<int>(y));
            // Stretches a channel of any width to 0..255. With the green mask 0x07E0 the shift is
            // 5 and max is 63, so a stored 63 gives 255 and 32 gives 32 * 255 / 63 = 129. A zero
            // mask returns early, as the search for its lowest set bit would not end.
            auto channel = [p](unsigned long mask) -> uint8_t {
                if (!mask) return 0;
                int shift = 0;
                while (!((mask >> shift) & 1)) ++shift;
                const unsigned long max = mask >> shift;
                return static_cast<uint8_t>(((p & mask) >> shift) * 255 / max);
            };
            out[x * 4 + 0] = channel(image->blue_mask);
            out[x * 4 + 1] = channel(image->green_mask);
            out[x * 4 + 2] = channel(image->red_mask);
            out[x * 4 + 3] = 0;
        }
    }
    return true;
}

bool ImageGrabber::grab(::Drawable drawable, int32_t x, int32_t y, const OutputGeometry& g, std::vector<uint8_t>& out)
{
    if (!m_display || !g.srcWidth || !g.srcHeight || !g.width || !g.height) return false;
    Display* dpy = m_display->get();
    XImage* image = nullptr;
    bool own = false;
    m_lastError = 0;
    {
        XErrorTrap trap(dpy);
        // A failed shared-memory attempt leaves image null and falls through to XGetImage. m_shm
        // stays set, so the next grab tries the segment again.
        if (m_shm && ensureShm(g.srcWidth, g.srcHeight)) {
            if (XShmGetImage(dpy, drawable, m_image, x, y, AllPlanes) && !trap.failed()) image = m_image;
        }
        if (!image) {
            image = XGetImage(dpy, drawable, x, y, g.srcWidth, g.srcHeight, AllPlanes, ZPixmap);
            // Only an image from XGetImage is destroyed at the end; m_image stays for the next
            // grab.
            own = image != nullptr;
            const bool failed = trap.failed();
            if (failed) m_lastError = trap.lastError();
            if (failed && image) {
                XDestroyImage(image);
                image = nullptr;
                own = false;
            }
        }
    }
    if (!image) return false;
    const bool scaled = g.width != g.srcWidth || g.height != g.srcHeight;
    out.resize(size_t(g.width) * g.height * 4);
    bool ok;
    if (!scaled) {
        ok = toBgra(image, out.data(), g.width * 4);
    } else {
        // Scaling needs the full-size BGRA picture first. Going from 3840x2160 to 1920x1080, the
        // scratch buffer takes 33,177,600 bytes and out 8,294,400.
        m_scratch.resize(size_t(g.srcWidth) * g.srcHeight * 4);
        ok = toBgra(image, m_scratch.data(), g.srcWidth * 4) &&
             ImageScale::scaleBgra(m_scratch.data(), g.srcWidth, g.srcHeight, g.srcWidth * 4, out.data(), g.width,
                                   g.height, g.width * 4);
    }
    if (own) XDestroyImage(image);
    return ok;
}

bool ImageGrabber::grabInPlace(::Drawable drawable, int32_t x, int32_t y, const OutputGeometry& g, uint8_t*& pixels,
                               uint32_t& stride)
{
    // Cleared before anything can fail, so refreshRows refuses unless this call succeeds in shared
    // memory.
    m_inShm = false;
    const bool scaled = g.width != g.srcWidth || g.height != g.srcHeight;
    if (m_display && m_shm && !scaled && g.srcWidth && g.srcHeight && ensureShm(g.srcWidth, g.srcHeight)) {
        XErrorTrap trap(m_display->get());
        if (XShmGetImage(m_display->get(), drawable, m_image, x, y, AllPlanes) && !trap.failed() && isDirect(m_image)) {
            pixels = reinterpret_cast<uint8_t*>(m_image->data);
            // The pitch may be larger than width * 4 here, so callers must step by the returned
            // stride.
            stride = static_cast<uint32_t>(m_image->bytes_per_line);
            m_inShm = true;
            return true;
        }
    }
    if (!grab(drawable, x, y, g, m_out)) return false;
    pixels = m_out.data();
    stride = g.width * 4;
    return true;
}

bool ImageGrabber::refreshRows(::Drawable drawable, int32_t x, int32_t y, uint32_t top, uint32_t bottom)
{
    if (!m_inShm || top >= bottom || bottom > uint32_t(m_image->height)) return false;
    // The server writes a full-width band with the image's own row pitch, so rows land where they belong.
    const int height = m_image->height;
    char* const data = m_image->data;
    // The image is narrowed to the band for one request, which takes its size and its offset in
    // the segment from these fields. For rows 100 to 140, height becomes 40, data moves on by 100
    // pitches and the source y grows by 100.
    m_image->height = static_cast<int>(bottom - top);
    m_image->data = data + size_t(top) * m_image->bytes_per_line;
    // The request has a reply, so a refusal shows in its result without a sync; the trap keeps it quiet.
    XErrorTrap trap(m_display->get());
    const bool ok = XShmGetImage(m_display->get(), drawable, m_image, x, y + int32_t(top), AllPlanes) &&
                    isDirect(m_image);
    // Restored whether or not the request worked, because ensureShm compares the height to decide
    // on reuse and later grabs write from data onwards.
    m_image->height = height;
    m_image->data = data;
    // After a refusal the band's contents can't be relied on, so further refreshes fail until
    // grabInPlace succeeds in shared memory again.
    if (!ok) m_inShm = false;
    return ok;
}

} // namespace QVCapture
