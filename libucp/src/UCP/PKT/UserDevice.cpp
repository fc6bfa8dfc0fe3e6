#include "UCP/PKT/UserDevice.h"

namespace UCP::PKT {

UserDevice::UserDevice(uint32_t extraCapacity) : KVPacket(kType, kFixedSize, extraCapacity) {}

UserDevice::UserDevice(FromHeader, const uint8_t* header) : KVPacket(fromHeader, header, kFixedSize) {}

BasePacket* UserDevice::create(const uint8_t* header)
{
    checkMinimum(header, kMinLength, "Too small %s packet(%u bytes)", "UserDevice");
    return new UserDevice(fromHeader, header);
}

} // namespace UCP::PKT
