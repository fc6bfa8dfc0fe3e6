#pragma once
// qv::ViE::DeviceManager: the engine's snapshot of the machine's cameras, built whole by its
// constructor from the capture engine's device list and read-only afterwards (any thread holding a
// shared reference may ask it). Each camera's usable capabilities: rates of 1 to 9 left out,
// ordered by area (64-bit), then rate (higher first), then pixel-format code, equivalents dropped.

#include "Media/Video/Capture/VideoCaptureModule.h"
#include "ViE/Device.h"
#include "ViE/DeviceInfo.h"
#include "ViE/Types.h"

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace qv::ViE {

class DeviceManager {
public:
    DeviceManager(); // the list of Factory::createDeviceInfo()
    explicit DeviceManager(std::shared_ptr<DeviceInfo> info);
    ~DeviceManager();
    DeviceManager(const DeviceManager&) = delete;
    DeviceManager& operator=(const DeviceManager&) = delete;

    std::vector<Device> devices() const;
    std::vector<DevCapability> capabilities(const Device& device) const;
    bool findDevice(const Device& device, Device& out) const;
    bool hasDevice(const Device& device) const;
    DevCapability raiseFrameRate(const Device& device, const DevCapability& capability) const;
    // A capability in the back end's form: in exact mode the requested one or nothing; otherwise a
    // replacement (another pixel format no larger, else a smaller one of the same format).
    std::unique_ptr<VideoCaptureCapability> findCapability(const Device& device, const DevCapability& requested,
                                                           bool exact) const;
    RefObj::Ptr<Media::Video::Capture::VideoCaptureModule> createCaptureModule(const Device& device) const;

    // (position in the device's own list, position in its usable list), in usable order.
    std::vector<std::pair<uint32_t, uint32_t>> mapping(const Device& device) const;

private:
    DeviceManager(const std::function<std::shared_ptr<DeviceInfo>()>& makeInfo, int);

    struct Cache {
        std::vector<Device> devices;
        std::map<Device, std::vector<DevCapability>, Device::ByUniqueId> capabilities;
        std::map<Device, std::vector<VideoCaptureCapability>, Device::ByUniqueId> raw;
    };

    void reload();
    void computeMapping();

    std::shared_ptr<DeviceInfo> m_info;
    std::map<Device, std::vector<std::pair<uint32_t, uint32_t>>, Device::ByUniqueId> m_mapping;
    std::unique_ptr<Cache> m_cache;
};

} // namespace qv::ViE
