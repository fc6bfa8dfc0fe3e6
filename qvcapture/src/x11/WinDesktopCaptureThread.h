#pragma once
// QVCapture::WinDesktopCaptureThread: the capture thread on the message thread "QVDCT": its tick is a timer of
// the loop, armed only while a listener is registered (an idle program's loop sleeps; the back ends
// are freed when it is disarmed), listener
// changes and other work arrive as posted tasks; the cursor is polled on the
// caller's thread through its own connection. Screen-share clients' listeners join the thread's
// own through ShareCaptureListener; those still there when the thread stops are told removed.
#include "CursorCaptureWin.h"
#include "MessageThread.h"
#include "QVDesktopCaptureThread.h"
#include "Qorvane/CaptureThread.h"
#include "ShareCaptureListener.h"

#include <cstdint>
#include <map>
#include <memory>

namespace QVCapture {

class WinDesktopCaptureThread : public QVDesktopCaptureThread, public MessageThread, public Qorvane::CaptureThread {
public:
    WinDesktopCaptureThread(RefObj::Ptr<QVDesktopCapture> capture, Listener* initial, int32_t tickPeriodMs);
    ~WinDesktopCaptureThread() override;

    void start() override;
    void stop() override;
    void post(std::function<void()> task) override;
    // False once the loop no longer takes tasks (before its start or after its stop).
    bool postTask(std::function<void()> task) override;
    // False (and nothing registered) when the loop takes no tasks.
    bool addListener(Qorvane::CaptureListener* listener) override;
    void removeListener(Qorvane::CaptureListener* listener) override;
    void getCursorPos(CursorPos& pos) override;
    bool getCursorShape(ShapeRecord& shape) override;

    void createCmdWindow() override;
    void onStopping() override;
    // Capture thread only: whether the tick's timer is armed.
    bool ticking() const noexcept { return m_tickTimer != kNoTimer; }

protected:
    void onListenersChanged() override;

private:
    static constexpr uint32_t kNoTimer = UINT32_MAX;
    int32_t m_tickPeriodMs;
    uint32_t m_tickTimer = kNoTimer;
    std::unique_ptr<CursorCaptureWin> m_cursor;
    // Capture thread only.
    std::map<Qorvane::CaptureListener*, std::unique_ptr<ShareCaptureListener>> m_shareListeners;
};

} // namespace QVCapture
