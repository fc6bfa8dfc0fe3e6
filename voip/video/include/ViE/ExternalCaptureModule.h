#pragma once
// qv::ViE::ExternalCaptureModule: a capture module without a device. The program pushes pictures in
// (IncomingFrame, any thread), which are checked and converted like a camera's; it is never
// started, so it never reports capture started and raises no no-picture alarm.

#include "Media/Video/Capture/VideoCaptureImpl.h"

namespace qv::ViE {

class ExternalCaptureModule final : public Media::Video::Capture::VideoCaptureImpl {
public:
    ExternalCaptureModule() : VideoCaptureImpl("external") {}
    int32_t StartCapture(const Media::Video::Capture::VideoCaptureCapability&) override { return 0; }
    int32_t StopCapture() override { return 0; }
    bool CaptureStarted() override { return false; }
};

} // namespace qv::ViE
