#pragma once
// QVCapture::QVDesktopCaptureThread: the one place where screen images are taken. Owns the capture front and,
// every tick (40 ms for the engine's service), grabs one image per configuration that an active
// listener wants and hands it, with the grab's duration, to every listener of that configuration;
// a frame is valid only during onCapture. Listener changes are posted to the capture thread, where
// every listener callback runs, so the listener set needs no lock; the thread does not own its
// listeners. Cursor questions run on the caller's thread (one poller at a time). The process-wide
// instance is set by the creator after create and cleared before the final release; it is also
// the screen-share client's capture thread (Qorvane::CaptureThread), which runs its tasks here.
// WinDesktopCaptureThread is the implementation, on the message thread "QVDCT".
#include "CaptureFrame.h"
#include "QVDesktopCapture.h"
#include "RefObj.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <set>
#include <vector>

namespace QVCapture {

class SILConfig;

class QVDesktopCaptureThread : public virtual RefObj {
public:
    class Listener {
    public:
        Listener() = default;
        Listener(const Listener&) = delete;
        Listener& operator=(const Listener&) = delete;
        virtual ~Listener();
        virtual bool isActive() { return true; }
        virtual void onThreadStarted() {}
        virtual void onThreadStopped() {}
        virtual void onAdded() {}
        virtual void onRemoved() {}
        virtual void onBeforeCapture() {}
        virtual void onCapture(CaptureFrame* frame, uint32_t grabMs) = 0;

        // One reference, or null for the front's main configuration; released by the destructor.
        SILConfig* config = nullptr;
    };
    using CursorPos = QVDesktopCapture::CursorPos;
    struct ShapeRecord {
        std::vector<uint8_t> png;
        int32_t hotX = 0, hotY = 0;
    };

    // The thread with its front (a new one over the platform when none is given); not started.
    static QVDesktopCaptureThread* create(Listener* initial, int32_t tickPeriodMs,
                                          RefObj::Ptr<QVDesktopCapture> capture = {});
    static void setInstance(QVDesktopCaptureThread* thread) noexcept;
    static QVDesktopCaptureThread* instance() noexcept;
    static void addListener(QVDesktopCaptureThread* thread, Listener* listener);
    static void removeListener(QVDesktopCaptureThread* thread, Listener* listener);

    virtual void start() = 0;
    virtual void stop() = 0;
    virtual void post(std::function<void()> task) = 0;
    virtual void getCursorPos(CursorPos& pos) = 0;
    virtual bool getCursorShape(ShapeRecord& shape) = 0;

    QVDesktopCapture* capture() const noexcept { return m_capture.get(); }
    static constexpr uint32_t kIdleReset = 400;
    static constexpr uint32_t kStatsPeriodMs = 30000;

protected:
    QVDesktopCaptureThread(RefObj::Ptr<QVDesktopCapture> capture, Listener* initial);
    ~QVDesktopCaptureThread() override;
    void tick();
    void notifyStarted();
    void notifyStopped();
    // After a listener joined or left, on the capture thread.
    virtual void onListenersChanged() {}

    RefObj::Ptr<QVDesktopCapture> m_capture;
    uint32_t m_idleCount = 0;
    std::set<Listener*> m_listeners;

private:
    static std::atomic<QVDesktopCaptureThread*> s_instance;
};

} // namespace QVCapture
