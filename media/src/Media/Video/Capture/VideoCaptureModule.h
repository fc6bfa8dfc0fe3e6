#pragma once
// Media::Video::Capture::VideoCaptureModule: one camera being captured. Frames go to the registered
// sink on the module's capture thread, converted to I420 and rotated as set. StopCapture returns
// once the capture thread has ended: no frame reaches the sink after it, and nothing the thread uses
// is freed before it. Reference-counted (RefObj); the owner's thread starts and stops it.

#include "Media/Video/Capture/VideoCaptureCapability.h"
#include "Media/Video/VideoSinkInterface.h"

#include "RefObj.h"

#include <cstdint>

namespace Media::Video::Capture {

class VideoCaptureModule : public RefObj {
public:
    virtual void RegisterCaptureDataCallback(VideoSinkInterface* dataCallback) = 0;
    virtual void DeRegisterCaptureDataCallback() = 0;
    // 0 when capture runs with the capability (or the nearest the device offered), -1 otherwise.
    virtual int32_t StartCapture(const VideoCaptureCapability& capability) = 0;
    virtual int32_t StopCapture() = 0;
    virtual const char* CurrentDeviceName() const = 0;
    virtual bool CaptureStarted() = 0;
    // What the device really captures with, once started.
    virtual int32_t CaptureSettings(VideoCaptureCapability& settings) = 0;
    virtual int32_t SetCaptureRotation(VideoRotation rotation) = 0;
};

} // namespace Media::Video::Capture
