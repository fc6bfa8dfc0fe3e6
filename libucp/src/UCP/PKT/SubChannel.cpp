#include "UCP/PKT/SubChannel.h"

namespace UCP::PKT {

SubChannel::SubChannel(uint32_t extraCapacity)
    : KVPacket(kType, kFixedSize, extraCapacity)
{
}

SubChannel::SubChannel(const uint8_t* header) : KVPacket(header, kFixedSize) {}

BasePacket* SubChannel::create(const uint8_t* header)
{
    checkMinimum(header, kMinLength, "Too small %s packet(%u bytes)", "SubChannel");
    return new SubChannel(header);
}

} // namespace UCP::PKT
