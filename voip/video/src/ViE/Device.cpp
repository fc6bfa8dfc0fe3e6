#include "ViE/Device.h"

#include "Log/Log.h"

namespace qv::ViE {

Device::Device(std::string uniqueId, std::string name)
    : m_uniqueId(std::move(uniqueId)), m_name(std::move(name)), m_deviceId(m_uniqueId)
{
    static const std::string kStart = "\\\\?\\";
    const size_t marker = m_uniqueId.size() > 3 ? m_uniqueId.find(kStart) : std::string::npos;
    if (marker == std::string::npos) {
        LOG_FLT("Failed to build deviceID from uniqueID=[%s]: no start marker", m_uniqueId.c_str());
        return;
    }
    const size_t start = marker + kStart.size();
    const size_t end = m_uniqueId.find("#{", start);
    if (end == std::string::npos) {
        LOG_FLT("Failed to build deviceID from uniqueID=[%s]: no end marker", m_uniqueId.c_str());
        return;
    }
    m_deviceId = m_uniqueId.substr(start, end - start);
}

bool Device::operator==(const Device& o) const
{
    if (m_uniqueId == o.m_uniqueId) return true;
    if (!m_deviceId.empty() || !o.m_deviceId.empty()) {
        if (m_deviceId != o.m_deviceId) return false;
    }
    return m_name == o.m_name;
}

} // namespace qv::ViE
