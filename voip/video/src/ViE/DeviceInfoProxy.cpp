#include "ViE/DeviceInfoProxy.h"

#include "Log/Log.h"

namespace qv::ViE {

std::unique_ptr<DeviceInfoProxy> DeviceInfoProxy::create(std::unique_ptr<Media::Video::Capture::DeviceInfo> wrapped)
{
    return std::make_unique<DeviceInfoProxy>(std::move(wrapped));
}

DeviceInfoProxy::DeviceInfoProxy(std::unique_ptr<Media::Video::Capture::DeviceInfo> wrapped)
    : m_wrapped(std::move(wrapped))
{
    LOG_MA1("DeviceInfoProxy::DeviceInfoProxy(%p)", static_cast<void*>(this));
}

DeviceInfoProxy::~DeviceInfoProxy()
{
    LOG_MA1("DeviceInfoProxy::~DeviceInfoProxy(%p)", static_cast<void*>(this));
}

uint32_t DeviceInfoProxy::NumberOfDevices()
{
    return m_wrapped ? m_wrapped->NumberOfDevices() : 0;
}

int32_t DeviceInfoProxy::GetDeviceName(uint32_t deviceNumber, char* deviceNameUTF8, uint32_t deviceNameLength,
                                       char* deviceUniqueIdUTF8, uint32_t deviceUniqueIdUTF8Length,
                                       char* productUniqueIdUTF8, uint32_t productUniqueIdUTF8Length)
{
    return m_wrapped
               ? m_wrapped->GetDeviceName(deviceNumber, deviceNameUTF8, deviceNameLength, deviceUniqueIdUTF8,
                                          deviceUniqueIdUTF8Length, productUniqueIdUTF8, productUniqueIdUTF8Length)
               : -1;
}

int32_t DeviceInfoProxy::NumberOfCapabilities(const char* deviceUniqueIdUTF8)
{
    return m_wrapped ? m_wrapped->NumberOfCapabilities(deviceUniqueIdUTF8) : -1;
}

int32_t DeviceInfoProxy::GetCapability(const char* deviceUniqueIdUTF8, uint32_t deviceCapabilityNumber,
                                       VideoCaptureCapability& capability)
{
    return m_wrapped ? m_wrapped->GetCapability(deviceUniqueIdUTF8, deviceCapabilityNumber, capability) : -1;
}

int32_t DeviceInfoProxy::GetOrientation(const char* deviceUniqueIdUTF8, Media::Video::VideoRotation& orientation)
{
    return m_wrapped ? m_wrapped->GetOrientation(deviceUniqueIdUTF8, orientation) : -1;
}

int32_t DeviceInfoProxy::GetBestMatchedCapability(const char* deviceUniqueIdUTF8,
                                                  const VideoCaptureCapability& requested,
                                                  VideoCaptureCapability& resulting)
{
    return m_wrapped ? m_wrapped->GetBestMatchedCapability(deviceUniqueIdUTF8, requested, resulting) : -1;
}

} // namespace qv::ViE
