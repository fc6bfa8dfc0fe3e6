/*
 * Chooses between the synthetic camera and V4L2 by calling TestCameraSelected anew in each of the
 * other functions. Nothing is remembered, so the device list, the module and the monitor belong
 * together only while the environment variable keeps its value. Create returns null for an id that
 * does not fit the selected back end.
 */
#include "Media/Video/Capture/VideoCaptureFactory.h"

#include "Log/Log.h"
#include "Media/Video/Capture/ScriptedVideoDeviceMonitor.h"
#include "Media/Video/Capture/TestPatternCamera.h"
#include "Media/Video/Capture/UdevVideoDeviceMonitor.h"
#include "Media/Video/Capture/V4l2CaptureModule.h"
#include "Media/Video/Capture/V4l2DeviceInfo.h"


#include <cstdlib>
#include <cstring>

namespace Media::Video::Capture {

bool VideoCaptureFactory::TestCameraSelected()
{
    const char* value = std::getenv("TK_TEST_CAMERA");
    // Only the exact text 1 selects it: unset, empty, 01 and true all leave V4L2 in force.
    return value && std::strcmp(value, "1") == 0;
}

bool VideoCaptureFactory::BackEndPresent()
{
    // libv4l2 is linked: what can be missing is a device.
    if (TestCameraSelected()) return true;
    if (V4l2DeviceInfo::videoNodes().empty()) {
        LOG_EVT("V4L2: no video4linux node");
        return false;
    }
    return true;
}

std::unique_ptr<DeviceInfo> VideoCaptureFactory::CreateDeviceInfo()
{
    if (TestCameraSelected()) return std::make_unique<TestPatternCamera::Info>(TestPatternCamera::FromEnvironment());
    return std::make_unique<V4l2DeviceInfo>();
}

RefObj::Ptr<VideoCaptureModule> VideoCaptureFactory::Create(const char* deviceUniqueIdUTF8)
{
    if (!deviceUniqueIdUTF8) return nullptr;
    if (TestCameraSelected()) {
        if (std::strcmp(deviceUniqueIdUTF8, TestPatternCamera::kUniqueId) != 0) return nullptr;
        return makeRef<TestPatternCamera::Module>(TestPatternCamera::FromEnvironment());
    }
    // The ten characters compared are just the prefix, so /dev/video0 passes and /dev/media0 does
    // not; whether the node exists is not checked here.
    if (std::strncmp(deviceUniqueIdUTF8, "/dev/video", 10) != 0) return nullptr;
    return makeRef<V4l2CaptureModule>(deviceUniqueIdUTF8);
}

std::unique_ptr<VideoDeviceMonitor> VideoCaptureFactory::CreateDeviceMonitor()
{
    if (TestCameraSelected()) return std::make_unique<ScriptedVideoDeviceMonitor>();
    return std::make_unique<UdevVideoDeviceMonitor>();
}

} // namespace Media::Video::Capture
