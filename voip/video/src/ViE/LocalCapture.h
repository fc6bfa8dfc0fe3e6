#pragma once
// qv::ViE::LocalCapture: the camera of a video facade whose client has no call (a device preview).
// apply sets the wanted camera, capability and capture callback; the camera is opened and closed
// on the video engine's loop, which makes the running module match the wanted one (an empty
// device closes it), and apply waits a bounded time for that. Each captured frame passes the
// capture callback (false keeps it back, as a call's send stream does) and becomes the own
// picture (source type 256): lockFrame lends the newest, and the frame sink hears of each. After
// detach no sink is called and the camera closes. apply and detach from one thread at a time (the
// facade's); frames on the capture module's delivery thread; lockFrame from any.
#include "Media/Video/FrameMemory.h"
#include "Media/Video/VideoSinkInterface.h"
#include "RefObj.h"
#include "ViE/CaptureCallback.h"
#include "ViE/Device.h"
#include "ViE/Frame.h"
#include "ViE/Types.h"
#include "Utils/Mutex.h"

#include <functional>
#include <memory>
#include <mutex>

namespace Media::Video::Capture {
class VideoCaptureModule;
}

namespace qv::ViE {

class LocalCapture final : public Media::Video::VideoSinkInterface, public std::enable_shared_from_this<LocalCapture> {
public:
    // A new own picture (delivery thread), and a camera that did not open (the engine's loop).
    using FrameSink = std::function<void(const std::shared_ptr<Frame>& frame)>;
    using FailureSink = std::function<void(const Device& device, const DevCapability& capability)>;

    LocalCapture(FrameSink frames, FailureSink failures);
    ~LocalCapture() override;
    LocalCapture(const LocalCapture&) = delete;
    LocalCapture& operator=(const LocalCapture&) = delete;

    void apply(const Device& device, const DevCapability& capability, CaptureCallback::Ptr callback);
    // No sink from now on (a frame being delivered finishes first); the camera closes.
    void detach();
    std::shared_ptr<Frame> lockFrame();
    // The module runs (the engine's loop opened it and nothing closed it since).
    bool running() const;

    void OnFrame(const Media::Video::VideoFrame& frame) override;
    void OnDiscardedFrame() override {}

private:
    // On the engine's loop: the running module becomes the wanted one.
    void reconcile();
    // Posts reconcile and waits for it; false when the loop did not run it in time (true without
    // a running engine).
    bool reconcileOnLoop();
    void closeModule();

    Media::Video::FrameMemory::Use m_frameMemory; // the preview's pictures reuse their pixel blocks
    mutable Utils::Mutex m_lock; // wanted camera, callback, newest picture, running flag
    Device m_wanted TK_GUARDED_BY(m_lock);
    DevCapability m_wantedCapability TK_GUARDED_BY(m_lock);
    CaptureCallback::Ptr m_callback TK_GUARDED_BY(m_lock);
    std::shared_ptr<Frame> m_last TK_GUARDED_BY(m_lock);
    bool m_running TK_GUARDED_BY(m_lock) = false;
    bool m_detached = false;
    Utils::Mutex m_sinkLock; // held while a sink runs
    FrameSink m_frames TK_GUARDED_BY(m_sinkLock);
    FailureSink m_failures TK_GUARDED_BY(m_sinkLock);
    // The engine's loop only.
    RefObj::Ptr<Media::Video::Capture::VideoCaptureModule> m_module;
    Device m_open;
    DevCapability m_openCapability;
};

} // namespace qv::ViE
