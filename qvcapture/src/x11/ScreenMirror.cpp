/*
 * Keeps a copy of a monitor's pixels current at low cost and produces the clipped frame from it.
 * refresh asks the damage object what was repainted, copies those rows or the whole area, and
 * queues the changed rectangles; render consumes that queue, so several refreshes may precede one
 * render. Two flags carry the fallback: m_whole forces a full copy, m_renderWhole a full clip. The
 * display must outlive the mirror, because reset, also run by the destructor, releases server
 * objects through it.
 */
#include "ScreenMirror.h"

#include "CaptureFrame.h"
#include "QVClipTool.h"
#include "XDisplay.h"

#include <algorithm>

namespace QVCapture {

namespace {

// Rows this close are fetched as one band: a request costs more than a few rows.
constexpr int32_t kBandGap = 16;

struct DamageMatch {
    int type;
    Damage damage;
};

// Predicate for XCheckIfEvent: events that do not match stay in the queue for their own readers.
Bool isOurDamage(Display*, XEvent* ev, XPointer arg)
{
    const auto* m = reinterpret_cast<const DamageMatch*>(arg);
    return ev->type == m->type && reinterpret_cast<const XDamageNotifyEvent*>(ev)->damage == m->damage;
}

} // namespace

ScreenMirror::ScreenMirror(XDisplay* display) : m_display(display), m_grabber(display) {}

ScreenMirror::~ScreenMirror()
{
    reset();
}

void ScreenMirror::reset()
{
    if (m_display) {
        if (m_damage) XDamageDestroy(m_display->get(), m_damage);
        if (m_parts) XFixesDestroyRegion(m_display->get(), m_parts);
    }
    m_damage = 0;
    m_parts = 0;
    m_src = nullptr;
    m_changed.clear();
    m_whole = m_renderWhole = true;
}

bool ScreenMirror::watch()
{
    reset();
    if (!m_display) return false;
    Display* dpy = m_display->get();
    int errorBase = 0, fixesEvents = 0;
    if (!XDamageQueryExtension(dpy, &m_eventBase, &errorBase) || !XFixesQueryExtension(dpy, &fixesEvents, &errorBase))
        return false;
    XErrorTrap trap(dpy);
    m_damage = XDamageCreate(dpy, m_display->root(), XDamageReportNonEmpty);
    m_parts = XFixesCreateRegion(dpy, nullptr, 0);
    // Xlib picks the ids on the client side, so they are non-zero even when the server refuses;
    // zeroing them is what makes watching() false.
    if (trap.failed()) {
        m_damage = m_parts = 0;
        return false;
    }
    return true;
}

bool ScreenMirror::takeEvents()
{
    DamageMatch match{m_eventBase + XDamageNotify, m_damage};
    bool damaged = false;
    XEvent ev;
    while (XCheckIfEvent(m_display->get(), &ev, isOurDamage, reinterpret_cast<XPointer>(&match))) damaged = true;
    return damaged;
}

bool ScreenMirror::fetchDamage(int32_t x, int32_t y, const OutputGeometry& g, std::vector<Rect>& rects)
{
    Display* dpy = m_display->get();
    // Moves all the damage into m_parts and empties it on the server. With XDamageReportNonEmpty
    // the next event comes only after the damage has become non-empty again, so skipping this
    // would silence later repaints.
    XDamageSubtract(dpy, m_damage, None, m_parts);
    int n = 0;
    XRectangle* parts = XFixesFetchRegion(dpy, m_parts, &n);
    if (!parts) return n == 0;
    const Rect area{0, 0, int32_t(g.srcWidth), int32_t(g.srcHeight)};
    for (int i = 0; i < n; ++i) {
        // Damage is in root coordinates: on a monitor at x 1920, a part at 2000 of width 50
        // becomes 80 to 130.
        const Rect r = intersect(Rect{parts[i].x - x, parts[i].y - y, parts[i].x - x + parts[i].width,
                                      parts[i].y - y + parts[i].height},
                                 area);
        if (!r.empty()) rects.push_back(r);
    }
    XFree(parts);
    return true;
}

bool ScreenMirror::refresh(::Drawable root, int32_t x, int32_t y, const OutputGeometry& g)
{
    m_copied = false;
    if (!m_display) return false;
    if (x != m_x || y != m_y || g.width != m_width || g.height != m_height || g.srcWidth != m_srcWidth || g.srcHeight != m_srcHeight)
        m_whole = true;
    const bool scaled = g.width != g.srcWidth || g.height != g.srcHeight;
    if (m_damage && !m_whole && m_src) {
        // Events are drained before the damage is fetched; the other way round, the event of a
        // repaint in between could be swallowed.
        if (!takeEvents()) return true;
        std::vector<Rect> rects;
        // fetchDamage runs first even when scaling, so the damage is emptied and reporting goes
        // on; the code then falls through to the whole copy.
        if (!fetchDamage(x, y, g, rects) || scaled) {
            m_whole = true;
        } else {
            std::sort(rects.begin(), rects.end(), [](const Rect& a, const Rect& b) { return a.top < b.top; });
            for (size_t i = 0; i < rects.size() && !m_whole;) {
                int32_t top = rects[i].top, bottom = rects[i].bottom;
                // Sorted by top, near rectangles merge into one band: 10 to 20 and 30 to 40 join,
                // as 30 <= 20 + 16, while one starting at 60 opens a new band, as 60 > 40 + 16.
                for (++i; i < rects.size() && rects[i].top <= bottom + kBandGap; ++i)
                    bottom = std::max(bottom, rects[i].bottom);
                if (!m_grabber.refreshRows(root, x, y, uint32_t(top), uint32_t(bottom))) m_whole = true;
            }
            if (!m_whole) {
                m_copied = !rects.empty();
                m_changed.insert(m_changed.end(), rects.begin(), rects.end());
                return true;
            }
        }
    } else if (m_damage) {
        // What was repainted before this copy is in it.
        takeEvents();
        // Emptied before the copy, so a repaint during it is reported again and at worst copied
        // twice; emptying afterwards could lose it.
        XDamageSubtract(m_display->get(), m_damage, None, None);
    }
    uint8_t* pixels = nullptr;
    uint32_t stride = 0;
    if (!m_grabber.grabInPlace(root, x, y, g, pixels, stride)) {
        m_src = nullptr;
        m_whole = true;
        return false;
    }
    m_src = pixels;
    m_srcStride = stride;
    m_x = x;
    m_y = y;
    m_width = g.width;
    m_height = g.height;
    m_srcWidth = g.srcWidth;
    m_srcHeight = g.srcHeight;
    // Without a damage object the flag stays set, so each refresh copies the whole area.
    m_whole = !m_damage;
    m_renderWhole = true;
    m_changed.clear();
    m_copied = true;
    return true;
}

void ScreenMirror::render(const QVClipTool& clip, bool regionsChanged, CaptureFrame& frame)
{
    if (!m_src) return;
    if (clip.hasShared() && !clip.hasHidden()) {
        // The whole area is shared: the copy itself is the frame, its pad byte left as the server
        // wrote it; the frame says it is opaque.
        frame.pixels = m_src;
        frame.width = m_width;
        frame.height = m_height;
        frame.stride = m_srcStride;
        frame.opaque = true;
        frame.clipLeft = frame.clipTop = 0;
        frame.clipRight = int32_t(m_width);
        frame.clipBottom = int32_t(m_height);
        m_changed.clear();
        m_renderWhole = true; // the frame's own buffer missed these changes
        return;
    }
    m_pixels.resize(size_t(m_width) * m_height * 4);
    frame.setImage(m_pixels.data(), m_width, m_height);
    // A partial clip relies on m_pixels still holding the previous render, so changed regions or a
    // new whole copy require a full pass.
    if (regionsChanged || m_renderWhole) {
        clip.applyFrom(m_src, m_srcStride, frame, Rect{0, 0, int32_t(m_width), int32_t(m_height)});
    } else {
        for (const Rect& r : m_changed) clip.applyFrom(m_src, m_srcStride, frame, r);
    }
    m_changed.clear();
    m_renderWhole = false;
}

bool ScreenMirror::isBlack() const noexcept
{
    return CaptureFrame::isBlack(m_src, m_width, m_height, m_srcStride);
}

} // namespace QVCapture
