#include "ViE/DeviceManager.h"

#include "Log/Log.h"
#include "ViE/Engine.h"
#include "ViE/Factory.h"

#include <set>

namespace qv::ViE {

namespace {

struct UsableOrder {
    bool operator()(const DevCapability& a, const DevCapability& b) const
    {
        if (a.area() != b.area()) return a.area() > b.area();
        if (a.rate != b.rate) return a.rate > b.rate;
        return a.format < b.format;
    }
};

struct RawOrder {
    bool operator()(const VideoCaptureCapability& a, const VideoCaptureCapability& b) const
    {
        if (a.area() != b.area()) return a.area() > b.area();
        if (a.maxFPS != b.maxFPS) return a.maxFPS > b.maxFPS;
        return int(a.videoType) < int(b.videoType);
    }
};

} // namespace

DeviceManager::DeviceManager()
    : DeviceManager([] { return std::shared_ptr<DeviceInfo>(Factory::createDeviceInfo()); }, 0)
{
}

DeviceManager::DeviceManager(std::shared_ptr<DeviceInfo> info)
    : DeviceManager([&info] { return std::move(info); }, 0)
{
}

DeviceManager::DeviceManager(const std::function<std::shared_ptr<DeviceInfo>()>& makeInfo, int) : m_cache(new Cache)
{
    // The device info is made after this line: its own lines follow it.
    LOG_EVT("ViE::DeviceManager::DeviceManager(%p)", static_cast<void*>(this));
    m_info = makeInfo();
    LOG_INF("Created device info");
    reload();
    computeMapping();
}

DeviceManager::~DeviceManager()
{
    m_cache.reset();
    LOG_EVT("ViE::DeviceManager::~DeviceManager(%p)", static_cast<void*>(this));
}

void DeviceManager::reload()
{
    Cache& c = *m_cache;
    c = Cache{};
    if (!m_info) return;
    for (uint32_t n = 0; n < m_info->NumberOfDevices(); ++n) {
        char name[256] = {}, id[1024] = {}, product[128] = {};
        if (m_info->GetDeviceName(n, name, 255, id, 1023, product, 127) != 0) {
            LOG_FLT("[ViE] Failed to get device's info for number=%u", n);
            continue;
        }
        Device device(id, name);
        if (Engine::isExcludedDevice(device.name())) continue;
        c.devices.push_back(device);
        const int32_t count = m_info->NumberOfCapabilities(id);
        std::vector<DevCapability> own;
        std::vector<VideoCaptureCapability> raw;
        for (int32_t i = 0; i < count; ++i) {
            VideoCaptureCapability cap;
            if (m_info->GetCapability(id, uint32_t(i), cap) != 0) {
                LOG_FLT("[ViE] Failed to get capability number=%d for device %s", i, name);
                continue;
            }
            own.push_back({uint32_t(cap.width), uint32_t(cap.height), uint32_t(cap.maxFPS),
                           pixelFormatFromVideoType(cap.videoType), 0});
            raw.push_back(cap);
        }
        if (count >= 1) {
            c.capabilities.emplace(device, std::move(own));
            c.raw.emplace(device, std::move(raw));
        }
    }
}

void DeviceManager::computeMapping()
{
    m_mapping.clear();
    for (const Device& device : m_cache->devices) {
        auto it = m_cache->capabilities.find(device);
        static const std::vector<DevCapability> kNone;
        const std::vector<DevCapability>& own = it != m_cache->capabilities.end() ? it->second : kNone;
        std::set<DevCapability, UsableOrder> usable;
        for (const DevCapability& cap : own)
            if (cap.rate == 0 || cap.rate > 9) usable.insert(cap);
        auto& pairs = m_mapping[device];
        LOG_EVT("Capabilities mapping for device(%s):", device.name().c_str());
        uint32_t i = 0;
        for (const DevCapability& member : usable) {
            uint32_t j = 0;
            while (j < own.size() && own[j] != member) ++j;
            LOG_EVT(" - [%u:%u] (%s) -> (%s)", j, i, own[j].toString().c_str(), member.toString().c_str());
            pairs.emplace_back(j, i);
            ++i;
        }
    }
}

std::vector<Device> DeviceManager::devices() const
{
    return m_cache->devices;
}

std::vector<std::pair<uint32_t, uint32_t>> DeviceManager::mapping(const Device& device) const
{
    auto it = m_mapping.find(device);
    return it != m_mapping.end() ? it->second : std::vector<std::pair<uint32_t, uint32_t>>{};
}

std::vector<DevCapability> DeviceManager::capabilities(const Device& device) const
{
    std::vector<DevCapability> out;
    auto pairs = m_mapping.find(device);
    auto own = m_cache->capabilities.find(device);
    if (pairs == m_mapping.end() || own == m_cache->capabilities.end()) return out;
    for (auto [j, i] : pairs->second) out.push_back(own->second[j]);
    return out;
}

bool DeviceManager::findDevice(const Device& device, Device& out) const
{
    for (const Device& d : m_cache->devices) {
        if (d == device) {
            out = d;
            return true;
        }
    }
    return false;
}

bool DeviceManager::hasDevice(const Device& device) const
{
    Device scratch;
    return findDevice(device, scratch);
}

DevCapability DeviceManager::raiseFrameRate(const Device& device, const DevCapability& capability) const
{
    DevCapability result = capability;
    for (const DevCapability& c : capabilities(device))
        if (c.width == result.width && c.height == result.height && result.rate < 30 && c.rate > result.rate)
            result = c;
    return result;
}

std::unique_ptr<VideoCaptureCapability> DeviceManager::findCapability(const Device& device,
                                                                      const DevCapability& requested, bool exact) const
{
    Device found;
    if (!findDevice(device, found)) return nullptr;
    auto raw = m_cache->raw.find(found);
    static const std::vector<VideoCaptureCapability> kNone;
    const auto& list = raw != m_cache->raw.end() ? raw->second : kNone;
    const Media::Video::VideoType wantedType = pixelFormatToVideoType(requested.format);
    std::set<VideoCaptureCapability, RawOrder> others;
    for (const VideoCaptureCapability& c : list) {
        if (uint32_t(c.width) == requested.width && uint32_t(c.height) == requested.height &&
            c.videoType == wantedType) {
            if (exact) return std::make_unique<VideoCaptureCapability>(c);
            continue;
        }
        others.insert(c);
    }
    if (exact) return nullptr;
    const int64_t area = requested.area();
    for (const VideoCaptureCapability& c : others)
        if (c.area() <= area && pixelFormatFromVideoType(c.videoType) != requested.format)
            return std::make_unique<VideoCaptureCapability>(c);
    for (const VideoCaptureCapability& c : others)
        if (c.area() < area && pixelFormatFromVideoType(c.videoType) == requested.format)
            return std::make_unique<VideoCaptureCapability>(c);
    return nullptr;
}

RefObj::Ptr<Media::Video::Capture::VideoCaptureModule> DeviceManager::createCaptureModule(const Device& device) const
{
    const bool directShow = m_info && m_info->isDirectShow(device.uniqueId().c_str());
    return Factory::createCaptureModule(directShow, device.uniqueId());
}

} // namespace qv::ViE
