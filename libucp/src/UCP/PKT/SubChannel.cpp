#include "UCP/PKT/SubChannel.h"

namespace UCP::PKT {

SubChannel::SubChannel(uint32_t extraCapacity) : KVPacket(kType, kFixedSize, extraCapacity) {}

SubChannel::SubChannel(FromHeader, const uint8_t* header) : KVPacket(fromHeader, header, kFixedSize) {}

BasePacket* SubChannel::create(const uint8_t* header)
{
    checkMinimum(header, kMinLength, "Too small %s packet(%u bytes)", "SubChannel");
    return new SubChannel(fromHeader, header);
}

} // namespace UCP::PKT
