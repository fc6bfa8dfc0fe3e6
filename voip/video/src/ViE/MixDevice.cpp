#include "ViE/MixDevice.h"

#include "Log/Log.h"

namespace qv::ViE {

MixDevice::MixDevice()
{
    LOG_MA1("MixDevice::MixDevice(%p)", static_cast<void*>(this));
}

MixDevice::~MixDevice()
{
    LOG_MA1("MixDevice::~MixDevice(%p)", static_cast<void*>(this));
}

std::unique_ptr<MixDevice> MixDevice::Create(uint32_t index, DeviceInfo& backEnd)
{
    auto device = std::make_unique<MixDevice>();
    char name[256] = {}, id[1024] = {}, product[128] = {};
    backEnd.GetDeviceName(index, name, 255, id, 1023, product, 127);
    device->uniqueId = id;
    device->name = name;
    LOG_INF("MixDevice::Create(%p), uniqueID=%s, sName=%s", static_cast<void*>(device.get()), device->uniqueId.c_str(),
            device->name.c_str());
    device->capabilities = ListedDeviceInfo::readCapabilities(backEnd, id);
    device->directShow = backEnd.isDirectShow(id);
    return device;
}

} // namespace qv::ViE
