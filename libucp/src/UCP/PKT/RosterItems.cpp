#include "UCP/PKT/RosterItems.h"

namespace UCP::PKT {

RosterItems::RosterItems(uint32_t extraCapacity) : KVPacket(kType, kFixedSize, extraCapacity) {}

RosterItems::RosterItems(FromHeader, const uint8_t* header) : KVPacket(fromHeader, header, kFixedSize) {}

BasePacket* RosterItems::create(const uint8_t* header)
{
    checkMinimum(header, kMinLength, "Too small %s packet(%u bytes)", "RosterItems");
    return new RosterItems(fromHeader, header);
}

} // namespace UCP::PKT
