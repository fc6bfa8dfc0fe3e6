#pragma once
// QVCapture::ShareCaptureListener: a screen-share client's listener (Qorvane::CaptureListener) as one of the
// capture thread's own: it wants frames while the client does and gets every grab of the main
// configuration as a picture (none for a failed or unsound grab). Made, used and deleted on the
// capture thread.
#include "QVDesktopCaptureThread.h"
#include "Qorvane/CaptureListener.h"

namespace QVCapture {

class ShareCaptureListener : public QVDesktopCaptureThread::Listener {
public:
    explicit ShareCaptureListener(Qorvane::CaptureListener& client) : m_client(client) {}

    bool isActive() override { return m_client.wantsFrames(); }
    void onAdded() override { m_client.added(); }
    void onBeforeCapture() override { m_client.beforeGrab(); }
    void onCapture(CaptureFrame* frame, uint32_t grabMs) override;

    Qorvane::CaptureListener& client() const noexcept { return m_client; }

private:
    Qorvane::CaptureListener& m_client;
};

} // namespace QVCapture
