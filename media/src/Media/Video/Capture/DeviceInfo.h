#pragma once
// Media::Video::Capture::DeviceInfo: the cameras one back end reaches, by index, and what each can
// capture, by unique id. A snapshot taken when it is created, except where a back end says otherwise.
// Results are 0 on success and -1 on failure. Names are copied into the caller's buffers, at most the
// given length and without a terminating zero (callers pass zero-filled buffers).

#include "Media/Video/Capture/VideoCaptureCapability.h"
#include "Media/Video/VideoFrame.h"

#include <cstdint>

namespace Media::Video::Capture {

class DeviceInfo {
public:
    virtual ~DeviceInfo() = default;
    virtual uint32_t NumberOfDevices() = 0;
    virtual int32_t GetDeviceName(uint32_t deviceNumber, char* deviceNameUTF8, uint32_t deviceNameLength,
                                  char* deviceUniqueIdUTF8, uint32_t deviceUniqueIdUTF8Length,
                                  char* productUniqueIdUTF8 = nullptr, uint32_t productUniqueIdUTF8Length = 0) = 0;
    virtual int32_t NumberOfCapabilities(const char* deviceUniqueIdUTF8) = 0;
    virtual int32_t GetCapability(const char* deviceUniqueIdUTF8, uint32_t deviceCapabilityNumber,
                                  VideoCaptureCapability& capability) = 0;
    virtual int32_t GetOrientation(const char* deviceUniqueIdUTF8, VideoRotation& orientation) = 0;
    // The index of the capability nearest to the requested one, or -1.
    virtual int32_t GetBestMatchedCapability(const char* deviceUniqueIdUTF8, const VideoCaptureCapability& requested,
                                             VideoCaptureCapability& resulting) = 0;
    virtual int32_t DisplayCaptureSettingsDialogBox(const char*, const char*, void*, uint32_t, uint32_t) { return -1; }
};

} // namespace Media::Video::Capture
