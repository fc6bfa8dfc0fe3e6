/*
 * Holds the fixed engine order and maps an engine id to a new back end.
 */
#include "IQVCaptureWin.h"

#include "DupQVCapture.h"
#include "GDIQVCapture.h"
#include "MAGQVCapture.h"

namespace QVCapture {

void IQVCaptureWin::platformEngines(EngineList& list)
{
    list.emplace_back(kMAG, 0);
    list.emplace_back(kDUP, 0);
    list.emplace_back(kGDI, 0);
}

// An unready back end is still returned, since the result of init is not passed on. Any id besides
// kMAG and kDUP gives the GDI one.
IQVCapture* IQVCaptureWin::create(XDisplay* display, const MonitorsList::Monitor& m, uint32_t id, bool scaleTo96Dpi)
{
    if (id == kMAG) {
        auto* c = new MAGQVCapture(display, scaleTo96Dpi);
        c->init(m);
        return c;
    }
    if (id == kDUP) {
        auto* c = new DupQVCapture(display, scaleTo96Dpi);
        c->init(m);
        return c;
    }
    return new GDIQVCapture(display, scaleTo96Dpi);
}

} // namespace QVCapture
