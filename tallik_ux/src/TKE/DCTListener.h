#pragma once
// TKE::DCTListener: a display-capture bridge's capture listener. Wants a grab of the bridge's
// selected monitor when the selection changes and then every 13th tick (items mode), or of every
// monitor in turn, one per tick in the first round and one every third tick after it with 12 idle
// ticks after each round (monitor mode); scales each image to a quarter into the monitor's preview
// texture and drops the preview of a monitor whose grab failed. Runs on the capture thread and
// deletes itself when removed or when the thread stops.
#include "QVDesktopCaptureThread.h"
#include "TKE/UI/DCBridge.h"

namespace TKE {

class DCTListener : public QVCapture::QVDesktopCaptureThread::Listener {
public:
    DCTListener(UI::DCBridge::Ptr bridge, QVCapture::QVDesktopCapture& capture);
    ~DCTListener() override;

    bool isActive() override;
    void onThreadStopped() override { delete this; }
    void onRemoved() override { delete this; }
    void onCapture(QVCapture::CaptureFrame* frame, uint32_t grabMs) override;

private:
    uint32_t m_monitorIndex = 0;
    uint32_t m_countdown = 0;
    UI::DCBridge::Ptr m_bridge;
    bool m_roundDone = false;
};

} // namespace TKE
