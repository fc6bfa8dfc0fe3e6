#include "ViE/MixDeviceInfo.h"

#include "Log/Log.h"
#include "ViE/Engine.h"
#include "ViE/Factory.h"

#include <set>

namespace qv::ViE {

std::unique_ptr<MixDeviceInfo> MixDeviceInfo::create(bool mediaFoundation)
{
    return std::make_unique<MixDeviceInfo>(mediaFoundation);
}

MixDeviceInfo::MixDeviceInfo(bool mediaFoundation) : m_mediaFoundation(mediaFoundation)
{
    logMade();
    if (m_mediaFoundation) m_backEnds.push_back(Factory::createDeviceInfo(Factory::kMediaFoundation));
    m_backEnds.push_back(Factory::createDeviceInfo(Factory::kDirectShow));
    merge();
}

MixDeviceInfo::MixDeviceInfo(std::vector<std::unique_ptr<DeviceInfo>> backEnds) : m_backEnds(std::move(backEnds))
{
    logMade();
    merge();
}

void MixDeviceInfo::logMade()
{
    LOG_MA1("MixDeviceInfo::MixFDeviceInfo(%p)", static_cast<void*>(this));
}

MixDeviceInfo::~MixDeviceInfo()
{
    m_devices.clear();
    LOG_MA1("MixDeviceInfo::~MixDeviceInfo(%p)", static_cast<void*>(this));
}

void MixDeviceInfo::merge()
{
    m_devices.clear();
    std::set<std::string> seen;
    for (auto& backEnd : m_backEnds) {
        for (uint32_t i = 0; i < backEnd->NumberOfDevices(); ++i) {
            char name[256] = {}, id[1024] = {}, product[128] = {};
            backEnd->GetDeviceName(i, name, 255, id, 1023, product, 127);
            if (seen.count(name) || Engine::isExcludedDevice(name)) continue;
            m_devices.push_back(MixDevice::Create(i, *backEnd));
            seen.insert(name);
        }
    }
}

} // namespace qv::ViE
