#pragma once
// qv::ViE::DeviceInfoProxy: the "dshow" engine's device list: the media layer's list of the
// machine's back end, wrapped and forwarded as it answers on each call; every device is a
// DirectShow one. Without a wrapped list it reports no devices and -1 for everything else.

#include "ViE/DeviceInfo.h"

#include <memory>

namespace qv::ViE {

class DeviceInfoProxy final : public DeviceInfo {
public:
    static std::unique_ptr<DeviceInfoProxy> create(std::unique_ptr<Media::Video::Capture::DeviceInfo> wrapped);
    explicit DeviceInfoProxy(std::unique_ptr<Media::Video::Capture::DeviceInfo> wrapped);
    ~DeviceInfoProxy() override;

    uint32_t NumberOfDevices() override;
    int32_t GetDeviceName(uint32_t deviceNumber, char* deviceNameUTF8, uint32_t deviceNameLength,
                          char* deviceUniqueIdUTF8, uint32_t deviceUniqueIdUTF8Length, char* productUniqueIdUTF8,
                          uint32_t productUniqueIdUTF8Length) override;
    int32_t NumberOfCapabilities(const char* deviceUniqueIdUTF8) override;
    int32_t GetCapability(const char* deviceUniqueIdUTF8, uint32_t deviceCapabilityNumber,
                          VideoCaptureCapability& capability) override;
    int32_t GetOrientation(const char* deviceUniqueIdUTF8, Media::Video::VideoRotation& orientation) override;
    int32_t GetBestMatchedCapability(const char* deviceUniqueIdUTF8, const VideoCaptureCapability& requested,
                                     VideoCaptureCapability& resulting) override;
    bool isDirectShow(const char*) override { return true; }

private:
    std::unique_ptr<Media::Video::Capture::DeviceInfo> m_wrapped;
};

} // namespace qv::ViE
