#pragma once
// qv::ViE::MFDeviceInfo: the "mf" engine's device list, a snapshot taken at creation: the
// video4linux capture nodes as MFDevice objects it owns (excluded names left out), or, with the
// synthetic camera selected, that camera's list. No device is a DirectShow one. findDevice answers
// the first device with exactly that unique id. An enumeration that fails is logged and leaves the
// list empty.

#include "ViE/ListedDeviceInfo.h"
#include "ViE/MFDevice.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qv::ViE {

class MFDeviceInfo final : public ListedDeviceInfo {
public:
    // The capture nodes an enumeration found, or the result code of an enumeration that failed.
    struct Enumeration {
        Enumeration(std::vector<MFDevice::Activation> found = {}, int32_t code = 0)
            : sources(std::move(found)), result(code)
        {}
        std::vector<MFDevice::Activation> sources;
        int32_t result;
    };
    using Sources = std::function<Enumeration()>;

    static std::unique_ptr<MFDeviceInfo> create();
    // True when the list is the synthetic camera's (its capture goes through the media layer).
    static bool listsSyntheticCamera();
    // Tests: the capture nodes the enumeration finds (empty: the machine's).
    static void setSourcesForTests(Sources sources);

    MFDeviceInfo(); // empty; refresh fills it
    explicit MFDeviceInfo(Media::Video::Capture::DeviceInfo& backEnd);
    ~MFDeviceInfo() override;

    void refresh();
    MFDevice* findDevice(const std::string& uniqueId) const;
    const std::vector<std::unique_ptr<MFDevice>>& devices() const { return m_devices; }

private:
    std::vector<std::unique_ptr<MFDevice>> m_devices;
};

} // namespace qv::ViE
