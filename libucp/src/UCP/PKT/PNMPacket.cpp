#include "UCP/PKT/PNMPacket.h"

namespace UCP::PKT {

PNMPacket::PNMPacket(uint16_t command, uint32_t extraCapacity) : KVPacket(kType, kFixedSize, extraCapacity)
{
    setCommand(command);
}

PNMPacket::PNMPacket(FromHeader, const uint8_t* header) : KVPacket(fromHeader, header, kFixedSize) {}

BasePacket* PNMPacket::create(const uint8_t* header)
{
    checkMinimum(header, kMinLength, "Too small %s packet(%u bytes)", "PNMPacket");
    return new PNMPacket(fromHeader, header);
}

} // namespace UCP::PKT
