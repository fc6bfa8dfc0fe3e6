#pragma once
// Media::Video::Capture::VideoCaptureFactory: the capture back end of this machine: the synthetic
// camera when TK_TEST_CAMERA=1 (with TestPatternCamera's options from the environment), V4L2
// otherwise. Device information and capture modules for a unique id of that back end, and whether
// the back end is really there: the synthetic camera, or libv4l2 and a video4linux node.

#include "Media/Video/Capture/DeviceInfo.h"
#include "Media/Video/Capture/VideoCaptureModule.h"
#include "Media/Video/Capture/VideoDeviceMonitor.h"

#include <memory>

namespace Media::Video::Capture {

class VideoCaptureFactory {
public:
    static bool TestCameraSelected();
    // Logs what is missing.
    static bool BackEndPresent();
    static std::unique_ptr<DeviceInfo> CreateDeviceInfo();
    // Empty when the unique id is not one of the back end's devices.
    static RefObj::Ptr<VideoCaptureModule> Create(const char* deviceUniqueIdUTF8);
    static std::unique_ptr<VideoDeviceMonitor> CreateDeviceMonitor();
};

} // namespace Media::Video::Capture
