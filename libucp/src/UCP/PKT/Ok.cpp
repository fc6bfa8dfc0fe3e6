#include "UCP/PKT/Ok.h"

namespace UCP::PKT {

Ok::Ok(uint32_t extraCapacity)
    : KVPacket(kType, kFixedSize, extraCapacity)
{
}

Ok::Ok(const uint8_t* header) : KVPacket(header, kFixedSize) {}

BasePacket* Ok::create(const uint8_t* header)
{
    checkMinimum(header, kMinLength, "Too small %s packet(%u bytes)", "Ok");
    return new Ok(header);
}

} // namespace UCP::PKT
