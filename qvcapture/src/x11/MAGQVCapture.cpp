/*
 * Builds a monitor image in which hidden windows are replaced by what lies beneath them. init
 * redirects the root's children, which gives them pixmaps of their own; a grab then lists the
 * windows, updates the excluded set, copies the root and repaints the covered places from those
 * pixmaps. Scaling, the test for a black frame and clipping follow in that order. ready, the
 * failure budget and the black-frame counter carry over from one grab to the next.
 */
#include "MAGQVCapture.h"

#include "ImageScale.h"
#include "Log/Log.h"
#include "SILConfig.h"
#include "SharedItemsListWin.h"
#include "Utils/Clock.h"
#include "XDisplay.h"

#include <X11/Xutil.h>
#include <X11/extensions/Xcomposite.h>

#include <cstring>

namespace QVCapture {

MAGQVCapture::MAGQVCapture(XDisplay* display, bool scaleTo96Dpi)
    : IQVCaptureWin(kMAG, scaleTo96Dpi), m_display(display), m_grabber(display)
{
    LOG_MA1("MAGQVCapture[%p]::MAGQVCapture()", static_cast<void*>(this));
}

// The redirection is undone only if init achieved it. The trap is asked before it goes out of
// scope, while it can still collect an error from the request.
MAGQVCapture::~MAGQVCapture()
{
    LOG_MA1("MAGQVCapture[%p]::~MAGQVCapture()", static_cast<void*>(this));
    if (m_redirected) {
        XErrorTrap trap(m_display->get());
        XCompositeUnredirectSubwindows(m_display->get(), m_display->root(), CompositeRedirectAutomatic);
        trap.failed();
    }
}

bool MAGQVCapture::init(const MonitorsList::Monitor&)
{
    // Cleared first, so each early return below leaves the back end unready.
    ready = false;
    if (!m_display) return false;
    Display* dpy = m_display->get();
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    // Version 0.2 brought XCompositeNameWindowPixmap, which repaintBeneath needs: 0.1 is turned
    // down, 0.4 and 1.0 pass.
    if (!XCompositeQueryExtension(dpy, &eventBase, &errorBase) || !XCompositeQueryVersion(dpy, &major, &minor) ||
        (major == 0 && minor < 2)) {
        LOG_FLT("MagApi::init() - can't load Magnification.dll. Error: %u", 0u);
        return false;
    }
    XErrorTrap trap(dpy);
    XCompositeRedirectSubwindows(dpy, m_display->root(), CompositeRedirectAutomatic);
    if (trap.failed()) {
        LOG_FLT("Can't set window source: Error: %i", trap.lastError());
        return false;
    }
    m_redirected = true;
    ready = true;
    return true;
}

// Works on m_screen at native size, with rows of w pixels starting at the monitor's top left
// corner, so it has to run before scaling. The holes are the excluded windows' rectangles cut to
// the monitor; with none on it, the copied image stays as it is.
bool MAGQVCapture::repaintBeneath(SharedItemsListWin& items, const MonitorsList::Monitor& m)
{
    const auto& order = items.windowsInZOrder();
    PixelRegion holes;
    for (const auto& v : order)
        if (m_excluded.count(v.window))
            holes.unite(PixelRegion(intersect(v.rect, Rect{m.left, m.top, m.right, m.bottom})));
    if (holes.empty()) return true;
    const uint32_t w = static_cast<uint32_t>(m.right - m.left);
    Display* dpy = m_display->get();
    // Under the holes: black, then every other window from the bottom up, from its own pixmap.
    for (const Rect& r : holes.rects())
        for (int32_t y = r.top; y < r.bottom; ++y)
            std::memset(m_screen.data() + (size_t(y - m.top) * w + (r.left - m.left)) * 4, 0,
                        size_t(r.right - r.left) * 4);
    // The order runs from top to bottom, so counting down paints lower windows first and lets
    // upper ones cover them. The root and the excluded windows are never painted.
    for (size_t i = order.size(); i-- > 0;) {
        const auto& v = order[i];
        if (m_excluded.count(v.window) || v.window == m_display->root()) continue;
        PixelRegion part(v.rect);
        PixelRegion inHoles = holes;
        inHoles.intersect(v.rect);
        if (inHoles.empty()) continue;
        XErrorTrap trap(dpy);
        const Pixmap pixmap = XCompositeNameWindowPixmap(dpy, items.frameOf(v.window));
        // The pixmap id comes back before the server has judged the request, so the trap is asked
        // before the id is used. A window without an image is skipped, and what was painted below
        // it stays visible.
        XImage* image = trap.failed()
                            ? nullptr
                            : XGetImage(dpy, pixmap, 0, 0, static_cast<unsigned>(v.rect.right - v.rect.left),
                                        static_cast<unsigned>(v.rect.bottom - v.rect.top), AllPlanes, ZPixmap);
        if (trap.failed() && image) {
            XDestroyImage(image);
            image = nullptr;
        }
        XFreePixmap(dpy, pixmap);
        if (!image) continue;
        const uint32_t iw = static_cast<uint32_t>(image->width);
        m_window.resize(size_t(iw) * image->height * 4);
        const bool ok = ImageGrabber::toBgra(image, m_window.data(), iw * 4);
        XDestroyImage(image);
        if (!ok) continue;
        // Turns one screen position into two offsets: relative to the monitor in m_screen and to
        // the window in m_window. With the monitor at left 1920 and a window at left 2000, a hole
        // starting at 2100 is column 180 of the screen and column 100 of the window.
        for (const Rect& r : inHoles.rects())
            for (int32_t y = r.top; y < r.bottom; ++y)
                std::memcpy(m_screen.data() + (size_t(y - m.top) * w + (r.left - m.left)) * 4,
                            m_window.data() + (size_t(y - v.rect.top) * iw + (r.left - v.rect.left)) * 4,
                            size_t(r.right - r.left) * 4);
    }
    return true;
}

void MAGQVCapture::applyFilter(const SharedItemsListWin& items)
{
    std::vector<unsigned long> w;
    for (::Window h : items.hiddenWindows())
        if (h != m_display->root()) w.push_back(h);
    // The comparison includes order, so the same windows in another order are applied again, with
    // an equal set as the result.
    if (w == m_appliedFilter) return;
    LOG_DBG("Set %i (limit %i) windows as excluded list for MAG API", int(w.size()), m_filterLimit);
    if (w.empty()) LOG_DBG("Try set Mag window filter list ...");
    // Composite refuses no list: every window is left out.
    m_excluded = std::set<unsigned long>(w.begin(), w.end());
    m_appliedFilter = std::move(w);
}

CaptureFrame* MAGQVCapture::grab(SharedItemsList* list, SILConfig* config)
{
    if (!ready) return nullptr;
    auto* items = static_cast<SharedItemsListWin*>(list);
    const MonitorsList::Monitor& m = config->monitor();
    const OutputGeometry g = outputGeometry(m);
    const uint64_t t0 = Utils::monotonicNs();
    items->collectVisibleWindows(config);
    const uint64_t t1 = Utils::monotonicNs();
    // The excluded list is part of the grab, as the filter list is the magnifier's.
    applyFilter(*items);
    // Asks the grabber for an unscaled copy, because repaintBeneath places window pixels one to
    // one.
    OutputGeometry native = g;
    native.width = g.srcWidth;
    native.height = g.srcHeight;
    if (!m_grabber.grab(m_display->root(), m.left, m.top, native, m_screen) || !repaintBeneath(*items, m)) {
        spendFailure(m_failureBudget);
        LOG_FLT("MagCapture - image not transfered");
        return nullptr;
    }
    if (g.width != g.srcWidth || g.height != g.srcHeight) {
        m_pixels.resize(size_t(g.width) * g.height * 4);
        ImageScale::scaleBgra(m_screen.data(), g.srcWidth, g.srcHeight, g.srcWidth * 4, m_pixels.data(), g.width,
                              g.height, g.width * 4);
    } else {
        // Swapping saves a copy; m_screen gets the old buffer, which the next grab resizes and
        // fills again.
        m_pixels.swap(m_screen);
    }
    m_frame.setImage(m_pixels.data(), g.width, g.height);
    const uint64_t t2 = Utils::monotonicNs();
    // Tested before the clip tool works on the frame, so the verdict concerns the captured picture
    // alone.
    if (m_frame.isBlack()) {
        if (m_blackSkips > 0) {
            LOG_EVT("Receive zero display buffer, skip it (%u remain)", unsigned(m_blackSkips));
            --m_blackSkips;
            spendFailure(m_failureBudget);
            return nullptr;
        }
        LOG_EVT("Receive zero display buffer, but process it");
    }
    // Refilled after a delivered black frame too. If the screen stays black, two grabs are dropped
    // and the third is delivered, over and over; the budget of 5 is refilled at each delivery, so
    // these drops alone don't use it up.
    m_blackSkips = 2;
    clipTool.setArea(m.left, m.top, m.right, m.bottom, g.dpi);
    clipTool.build(*items, m_excluded, m_frame);
    const uint64_t t3 = Utils::monotonicNs();
    m_frame.addTimes(t0, t1, t2, t3);
    ready = true;
    m_failureBudget = 5;
    return &m_frame;
}

} // namespace QVCapture
