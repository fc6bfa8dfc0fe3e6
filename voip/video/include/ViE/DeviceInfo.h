#pragma once
// qv::ViE::DeviceInfo: the media layer's device information with one more question: whether a
// device is captured through the "DirectShow" path (on Linux both engine paths reach the same
// back end, V4L2 or the synthetic camera; the answer still picks the capture path the engine's
// failback rules speak of).

#include "Media/Video/Capture/DeviceInfo.h"

namespace qv::ViE {

using Media::Video::Capture::VideoCaptureCapability;

class DeviceInfo : public Media::Video::Capture::DeviceInfo {
public:
    virtual bool isDirectShow(const char* uniqueId) = 0;
};

} // namespace qv::ViE
