#include "UCP/PKT/PNMPacket.h"

namespace UCP::PKT {

PNMPacket::PNMPacket(uint16_t command, uint32_t extraCapacity)
    : KVPacket(kType, kFixedSize, extraCapacity)
{
    setCommand(command);
}

PNMPacket::PNMPacket(const uint8_t* header) : KVPacket(header, kFixedSize) {}

BasePacket* PNMPacket::create(const uint8_t* header)
{
    checkMinimum(header, kMinLength, "Too small %s packet(%u bytes)", "PNMPacket");
    return new PNMPacket(header);
}

} // namespace UCP::PKT
