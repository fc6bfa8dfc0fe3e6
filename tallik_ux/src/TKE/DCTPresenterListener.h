#pragma once
// TKE::DCTPresenterListener: while the user presents, reports the shared area of the images grabbed
// for the presentation to the main thread when it changes. Never asks for grabs itself. Runs on
// the capture thread and deletes itself when removed or when the thread stops.
#include "QVDesktopCaptureThread.h"

namespace TKE {

class DCTPresenterListener : public QVCapture::QVDesktopCaptureThread::Listener {
public:
    DCTPresenterListener();
    ~DCTPresenterListener() override;

    bool isActive() override { return false; }
    void onThreadStopped() override { delete this; }
    void onRemoved() override { delete this; }
    void onCapture(QVCapture::CaptureFrame* frame, uint32_t grabMs) override;

private:
    int32_t m_left = 0, m_top = 0, m_right = 0, m_bottom = 0;
};

} // namespace TKE
