#pragma once
// qv::ViE::MixDevice: one camera of the mixed device list as its back end reported it: name, unique
// id, capabilities (a capability the back end fails to give is listed all zero) and the back end's
// DirectShow answer.

#include "ViE/ListedDeviceInfo.h"

#include <memory>

namespace qv::ViE {

class MixDevice : public ListedDeviceInfo::Record {
public:
    // The record of the back end's device at index.
    static std::unique_ptr<MixDevice> Create(uint32_t index, DeviceInfo& backEnd);
    MixDevice();
    MixDevice(const MixDevice&) = delete;
    MixDevice& operator=(const MixDevice&) = delete;
    virtual ~MixDevice();
};

} // namespace qv::ViE
