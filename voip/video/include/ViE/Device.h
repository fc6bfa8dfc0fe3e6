#pragma once
// qv::ViE::Device: the record of one camera: the back end's unique id, the name, and a device id
// derived from the unique id (the part between the path's start marker and "#{", else the unique
// id). Equal records are the same camera: the same unique id, or the same device id and name.

#include <string>

namespace qv::ViE {

class Device {
public:
    Device() = default;
    Device(std::string uniqueId, std::string name);

    const std::string& uniqueId() const { return m_uniqueId; }
    const std::string& name() const { return m_name; }
    const std::string& deviceId() const { return m_deviceId; }
    bool flag() const { return m_flag; }
    void setFlag(bool flag) { m_flag = flag; }
    bool isComplete() const { return !m_uniqueId.empty() && !m_name.empty() && !m_deviceId.empty(); }
    bool operator==(const Device& o) const;
    bool operator!=(const Device& o) const { return !(*this == o); }
    // Maps keyed by a device order by unique id.
    struct ByUniqueId {
        bool operator()(const Device& a, const Device& b) const { return a.m_uniqueId < b.m_uniqueId; }
    };

private:
    std::string m_uniqueId;
    std::string m_name;
    std::string m_deviceId;
    bool m_flag = false;
};

} // namespace qv::ViE
