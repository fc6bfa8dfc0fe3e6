#include "UCP/PKT/ObjectInfo.h"

namespace UCP::PKT {

ObjectInfo::ObjectInfo(uint16_t objectKind, uint16_t command, uint32_t extraCapacity)
    : KVPacket(kType, kFixedSize, extraCapacity)
{
    setObjectKind(objectKind);
    setCommand(command);
}

ObjectInfo::ObjectInfo(FromHeader, const uint8_t* header) : KVPacket(fromHeader, header, kFixedSize) {}

BasePacket* ObjectInfo::create(const uint8_t* header)
{
    checkMinimum(header, kMinLength, "Too small %s packet(%u bytes)", "ObjectInfo");
    return new ObjectInfo(fromHeader, header);
}

} // namespace UCP::PKT
