/*
 * Delivers frames from a screen mirror that is updated by damage. grab() sets the mirror up again
 * when the monitor's output size or device differs from the last set-up or the mirror no longer
 * watches, then collects the visible windows, refreshes the mirror and renders it through the clip
 * regions. The returned frame is a member, so the next grab overwrites it and the caller must not
 * delete it.
 */
#include "DupQVCapture.h"

#include "Log/Log.h"
#include "SILConfig.h"
#include "SharedItemsListWin.h"
#include "Utils/Clock.h"
#include "XDisplay.h"


namespace QVCapture {

DupQVCapture::DupQVCapture(XDisplay* display, bool scaleTo96Dpi)
    : IQVCaptureWin(kDUP, scaleTo96Dpi), m_display(display), m_mirror(display)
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
    m_mirror.reset();
    m_displayName.clear();
    // Cleared together with the mirror, so the frame keeps no pointer to pixels from before the
    // reset.
    m_frame.pixels = nullptr;
    m_frame.width = m_frame.height = m_frame.stride = 0;
}

bool DupQVCapture::init(const MonitorsList::Monitor& m)
{
    // Stays false if the set-up fails, which makes grab() return no frame.
    ready = false;
    reset();
    if (!m_display) return false;
    if (!m_mirror.watch()) {
        LOG_FLT("Can't start desktop duplication: 0x%08X", 0u);
        return false;
    }
    m_displayName = m.device;
    m_geometry = outputGeometry(m);
    m_firstFrame = true;
    m_blackSkips = 5;
    ready = true;
    return true;
}

CaptureFrame* DupQVCapture::grab(SharedItemsList* list, SILConfig* config)
{
    const MonitorsList::Monitor& m = config->monitor();
    const OutputGeometry g = outputGeometry(m);
    if (g.width != m_geometry.width || g.height != m_geometry.height || m.device != m_displayName ||
        !m_mirror.watching())
        init(m);
    if (!ready) return nullptr;
    // The list must be the platform's SharedItemsListWin; the cast does not check it.
    auto* items = static_cast<SharedItemsListWin*>(list);
    const uint64_t t0 = Utils::monotonicNs();
    items->collectVisibleWindows(config);
    const uint64_t t1 = Utils::monotonicNs();
    if (!m_mirror.refresh(m_display->root(), m.left, m.top, g)) {
        spendFailure(m_failureBudget);
        LOG_FLT("Acquire Next Frame failed: 0x%08X", 0u);
        reset();
        return nullptr;
    }
    const uint64_t t2 = Utils::monotonicNs();
    // Every successful refresh restores the budget, so failures do not add up across good frames.
    m_failureBudget = 10;
    if (m_mirror.copied()) ++m_copies;
    // With a screen that stays black, five grabs return nothing and the sixth is delivered; a
    // non-black frame ends the skipping at once.
    if (m_firstFrame && m_blackSkips > 0 && m_mirror.isBlack()) {
        --m_blackSkips;
        return nullptr;
    }
    m_firstFrame = false;
    clipTool.setArea(m.left, m.top, m.right, m.bottom, g.dpi);
    m_mirror.render(clipTool, clipTool.buildRegions(*items, {}), m_frame);
    const uint64_t t3 = Utils::monotonicNs();
    // The four stamps bound the three stages: collecting windows, refreshing the mirror and
    // rendering.
    m_frame.addTimes(t0, t1, t2, t3);
    return &m_frame;
}

} // namespace QVCapture
