/*
 * Times a grab in three parts: listing the windows, copying the screen, then clipping and
 * rendering. The window list comes first because the clip regions are built from it, and the
 * mirror must be refreshed before it can render. The result goes into a member frame, so a later
 * grab writes to the same object the caller was given.
 */
#include "GDIQVCapture.h"

#include "Log/Log.h"
#include "SILConfig.h"
#include "SharedItemsListWin.h"
#include "Utils/Clock.h"
#include "XDisplay.h"

namespace QVCapture {

GDIQVCapture::GDIQVCapture(XDisplay* display, bool scaleTo96Dpi)
    : IQVCaptureWin(kGDI, scaleTo96Dpi), m_display(display), m_mirror(display)
{
    LOG_MA1("GDIQVCapture[%p]::GDIQVCapture()", static_cast<void*>(this));
    m_mirror.watch();
    ready = true;
}

GDIQVCapture::~GDIQVCapture()
{
    LOG_MA1("GDIQVCapture[%p]::~GDIQVCapture()", static_cast<void*>(this));
}

CaptureFrame* GDIQVCapture::grab(SharedItemsList* list, SILConfig* config)
{
    if (!m_display) return nullptr;
    auto* items = static_cast<SharedItemsListWin*>(list);
    const MonitorsList::Monitor& m = config->monitor();
    const OutputGeometry g = outputGeometry(m);
    const uint64_t t0 = Utils::monotonicNs();
    items->collectVisibleWindows(config);
    const uint64_t t1 = Utils::monotonicNs();
    if (!m_mirror.refresh(m_display->root(), m.left, m.top, g)) {
        LOG_FLT("BitBlt error: 0x%08X", static_cast<unsigned>(m_mirror.lastError()));
        return nullptr;
    }
    const uint64_t t2 = Utils::monotonicNs();
    // buildRegions works in this area and DPI, so both are set first.
    clipTool.setArea(m.left, m.top, m.right, m.bottom, g.dpi);
    m_mirror.render(clipTool, clipTool.buildRegions(*items, {}), m_frame);
    const uint64_t t3 = Utils::monotonicNs();
    m_frame.addTimes(t0, t1, t2, t3);
    return &m_frame;
}

} // namespace QVCapture
