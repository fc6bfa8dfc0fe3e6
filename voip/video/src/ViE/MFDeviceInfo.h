#pragma once
// qv::ViE::MFDeviceInfo: the "mf" engine's device list: a snapshot of the machine's capture back
// end (V4L2, or the synthetic camera) taken at creation, excluded names left out; no device is a
// DirectShow one.

#include "ViE/ListedDeviceInfo.h"

#include <memory>

namespace qv::ViE {

class MFDeviceInfo final : public ListedDeviceInfo {
public:
    static std::unique_ptr<MFDeviceInfo> create(); // the machine's back end
    explicit MFDeviceInfo(Media::Video::Capture::DeviceInfo& backEnd);
    ~MFDeviceInfo() override;
};

} // namespace qv::ViE
