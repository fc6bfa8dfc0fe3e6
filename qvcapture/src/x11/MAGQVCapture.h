#pragma once
// QVCapture::MAGQVCapture: the composite back end (engine id 2), first in the list. Redirects the root's
// children (automatic redirection, so the screen looks the same) and, where windows that are not
// shared lie, repaints the windows beneath them from their own pixmaps: an unshared window is
// left out of the image instead of pixelated (its handle goes into excludedWindows, which the
// clip tool then skips). Not ready without the Composite extension (0.2 or later); failed grabs
// are tolerated five times in a row, the sixth clears ready. An all-black frame is dropped (as a
// failure) twice before one is delivered.
#include "IQVCaptureWin.h"
#include "ImageGrabber.h"

#include <X11/Xlib.h>

#include <set>
#include <vector>

namespace QVCapture {

class MAGQVCapture : public IQVCaptureWin {
public:
    MAGQVCapture(XDisplay* display, bool scaleTo96Dpi);
    ~MAGQVCapture() override;
    bool init(const MonitorsList::Monitor& m);
    CaptureFrame* grab(SharedItemsList* list, SILConfig* config) override;

    const std::set<unsigned long>& excludedWindows() const noexcept { return m_excluded; }

private:
    bool repaintBeneath(SharedItemsListWin& items, const MonitorsList::Monitor& m);
    // Takes the grab's unshared windows (without the desktop, which has nothing beneath it) as the
    // windows to leave out when they differ from the list applied last.
    void applyFilter(const SharedItemsListWin& items);

    XDisplay* m_display;
    ImageGrabber m_grabber;
    bool m_redirected = false;
    int32_t m_failureBudget = 5;
    // All-black frames still dropped (each a failure): 2 at construction and after a delivered frame.
    int32_t m_blackSkips = 2;
    // The windows left out (painted beneath) since the list last changed, and the most a list holds.
    std::set<unsigned long> m_excluded;
    std::vector<unsigned long> m_appliedFilter;
    int32_t m_filterLimit = 1000000;
    std::vector<uint8_t> m_screen, m_pixels, m_window;
    CaptureFrame m_frame;
};

} // namespace QVCapture
