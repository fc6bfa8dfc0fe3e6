#include "DupQVCapture.h"

#include "Log/Log.h"
#include "SILConfig.h"
#include "SharedItemsListWin.h"
#include "Utils/Clock.h"
#include "XDisplay.h"

#include <cstring>

namespace QVCapture {

DupQVCapture::DupQVCapture(XDisplay* display, bool scaleTo96Dpi)
    : IQVCaptureWin(kDUP, scaleTo96Dpi), m_display(display), m_grabber(display)
{
    LOG_MA1("DupQVCapture[%p]::DupQVCapture()", static_cast<void*>(this));
}

DupQVCapture::~DupQVCapture()
{
    LOG_MA1("DupQVCapture[%p]::~DupQVCapture()", static_cast<void*>(this));
    reset();
}

void DupQVCapture::reset()
{
    if (m_damage && m_display) XDamageDestroy(m_display->get(), m_damage);
    m_damage = 0;
    m_displayName.clear();
    m_frame.pixels = nullptr;
    m_frame.width = m_frame.height = m_frame.stride = 0;
    m_lastLayout.clear();
    m_raw = nullptr;
    m_dirty = true;
}

bool DupQVCapture::init(const MonitorsList::Monitor& m)
{
    ready = false;
    reset();
    if (!m_display) return false;
    Display* dpy = m_display->get();
    int errorBase = 0;
    if (!XDamageQueryExtension(dpy, &m_eventBase, &errorBase)) {
        LOG_FLT("Can't start desktop duplication: 0x%08X", 0u);
        return false;
    }
    XErrorTrap trap(dpy);
    m_damage = XDamageCreate(dpy, m_display->root(), XDamageReportNonEmpty);
    if (trap.failed()) {
        m_damage = 0;
        LOG_FLT("Can't start desktop duplication: 0x%08X", static_cast<unsigned>(trap.lastError()));
        return false;
    }
    m_displayName = m.device;
    m_geometry = outputGeometry(m);
    m_dirty = true;
    ready = true;
    return true;
}

bool DupQVCapture::takeDamage()
{
    Display* dpy = m_display->get();
    bool damaged = false;
    XEvent ev;
    while (XCheckTypedEvent(dpy, m_eventBase + XDamageNotify, &ev)) damaged = true;
    if (damaged) XDamageSubtract(dpy, m_damage, None, None);
    return damaged;
}

CaptureFrame* DupQVCapture::grab(SharedItemsList* list, SILConfig* config)
{
    const MonitorsList::Monitor& m = config->monitor();
    const OutputGeometry g = outputGeometry(m);
    if (g.width != m_geometry.width || g.height != m_geometry.height || m.device != m_displayName || !m_damage) init(m);
    if (!ready) return nullptr;
    auto* items = static_cast<SharedItemsListWin*>(list);
    const uint64_t t0 = Utils::monotonicNs();
    items->collectVisibleWindows(config);
    const uint64_t t1 = Utils::monotonicNs();
    if (takeDamage()) m_dirty = true;
    const bool fresh = m_dirty;
    if (m_dirty) {
        if (!m_grabber.grabInPlace(m_display->root(), m.left, m.top, g, m_raw, m_rawStride)) {
            if (m_failureBudget > 0) --m_failureBudget;
            if (m_failureBudget == 0) ready = false;
            LOG_FLT("Acquire Next Frame failed: 0x%08X", 0u);
            reset();
            return nullptr;
        }
        m_failureBudget = 10;
        m_dirty = false;
        ++m_copies;
    }
    const uint64_t t2 = Utils::monotonicNs();
    std::vector<std::pair<unsigned long, bool>> layout;
    std::vector<int32_t> rects;
    for (const auto& v : items->windowsInZOrder()) {
        layout.emplace_back(v.window, v.shared);
        rects.insert(rects.end(), {v.rect.left, v.rect.top, v.rect.right, v.rect.bottom});
    }
    if (m_raw && (fresh || layout != m_lastLayout || rects != m_lastRects || !m_frame.pixels)) {
        // The grabber keeps the last screen until the next copy; the frame gets its own pixels to clip.
        m_pixels.resize(size_t(g.width) * g.height * 4);
        for (uint32_t y = 0; y < g.height; ++y)
            std::memcpy(m_pixels.data() + size_t(y) * g.width * 4, m_raw + size_t(y) * m_rawStride,
                        size_t(g.width) * 4);
        m_frame.setImage(m_pixels.data(), g.width, g.height);
        clipTool.setArea(m.left, m.top, m.right, m.bottom, g.dpi);
        clipTool.build(*items, {}, m_frame);
        m_lastLayout.swap(layout);
        m_lastRects.swap(rects);
    }
    const uint64_t t3 = Utils::monotonicNs();
    m_frame.addTimes(t0, t1, t2, t3);
    return &m_frame;
}

} // namespace QVCapture
