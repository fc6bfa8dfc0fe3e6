#pragma once
// QVCapture::GDIQVCapture: the image back end (engine id 1), the last resort of the list: copies the
// monitor's part of the root window (XShm, else XGetImage), scales it to 96 DPI and clips it. Ready
// from construction and never cleared, so the front keeps it through failed grabs.
#include "IQVCaptureWin.h"
#include "ImageGrabber.h"

#include <vector>

namespace QVCapture {

class GDIQVCapture : public IQVCaptureWin {
public:
    GDIQVCapture(XDisplay* display, bool scaleTo96Dpi);
    ~GDIQVCapture() override;
    CaptureFrame* grab(SharedItemsList* list, SILConfig* config) override;

private:
    XDisplay* m_display;
    ImageGrabber m_grabber;
    CaptureFrame m_frame;
};

} // namespace QVCapture
