// The X11 forms behind the capture front's factories.
#include "MonitorsListWin.h"
#include "QVDesktopCapture.h"
#include "SharedItemsList.h"
#include "XDisplay.h"
#include "IQVCaptureWin.h"

namespace QVCapture {

MonitorsList* MonitorsList::createPlatform(XDisplay* display)
{
    // The object comes from a plain new, so ownership passes to the caller.
    return new MonitorsListWin(display);
}

QVDesktopCapture::Platform QVDesktopCapture::platform()
{
    Platform p;
    p.display = XDisplay::open();
    IQVCaptureWin::platformEngines(p.engines);
    // The three factories capture nothing and get the display, capture object or monitor as
    // arguments, so they stay usable after this function has returned.
    p.createMonitors = [](XDisplay* d) { return MonitorsList::createPlatform(d); };
    p.createItems = [](QVDesktopCapture* c) { return SharedItemsList::createPlatform(c); };
    p.createEngine = [](XDisplay* d, const MonitorsList::Monitor& m, uint32_t id, bool scale) {
        return IQVCaptureWin::create(d, m, id, scale);
    };
    return p;
}

} // namespace QVCapture
