#pragma once
// QVCapture::GDIQVCapture: the image back end (engine id 1), the last resort of the list: copies the
// monitor's part of the root window (XShm, else XGetImage), scales it to 96 DPI and clips it; where
// the server has XDamage, only what was repainted since the last grab is copied and clipped again.
// Ready from construction and never cleared, so the front keeps it through failed grabs.
#include "IQVCaptureWin.h"
#include "ScreenMirror.h"

namespace QVCapture {

class GDIQVCapture : public IQVCaptureWin {
public:
    GDIQVCapture(XDisplay* display, bool scaleTo96Dpi);
    ~GDIQVCapture() override;
    CaptureFrame* grab(SharedItemsList* list, SILConfig* config) override;

private:
    XDisplay* m_display;
    ScreenMirror m_mirror;
    CaptureFrame m_frame;
};

} // namespace QVCapture
