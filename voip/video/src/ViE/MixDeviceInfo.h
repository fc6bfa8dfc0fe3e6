#pragma once
// qv::ViE::MixDeviceInfo: the mixed engine's device list: every camera of the "mf" list (when that
// path is available) and then every camera of the "dshow" list whose name was not listed yet. A
// name is listed once (the first back end wins); excluded names are left out. Each record keeps
// its back end's DirectShow answer, which picks its capture path.

#include "ViE/ListedDeviceInfo.h"
#include "ViE/MixDevice.h"

#include <memory>
#include <vector>

namespace qv::ViE {

class MixDeviceInfo final : public ListedDeviceInfo {
public:
    // The two parts come from the capture back-end factory, asked once the list is made.
    static std::unique_ptr<MixDeviceInfo> create(bool mediaFoundation);
    explicit MixDeviceInfo(bool mediaFoundation);
    // Over parts made elsewhere (tests).
    explicit MixDeviceInfo(std::vector<std::unique_ptr<DeviceInfo>> backEnds);
    ~MixDeviceInfo() override;

    const std::vector<std::unique_ptr<MixDevice>>& devices() const { return m_devices; }

protected:
    size_t recordCount() const override { return m_devices.size(); }
    const Record& recordAt(size_t index) const override { return *m_devices[index]; }

private:
    void logMade();
    void merge();

    std::vector<std::unique_ptr<DeviceInfo>> m_backEnds;
    bool m_mediaFoundation = false;
    std::vector<std::unique_ptr<MixDevice>> m_devices;
};

} // namespace qv::ViE
