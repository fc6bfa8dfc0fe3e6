#include "UCP/PKT/UserDevice.h"

namespace UCP::PKT {

UserDevice::UserDevice(uint32_t extraCapacity)
    : KVPacket(kType, kFixedSize, extraCapacity)
{
}

UserDevice::UserDevice(const uint8_t* header) : KVPacket(header, kFixedSize) {}

BasePacket* UserDevice::create(const uint8_t* header)
{
    checkMinimum(header, kMinLength, "Too small %s packet(%u bytes)", "UserDevice");
    return new UserDevice(header);
}

} // namespace UCP::PKT
