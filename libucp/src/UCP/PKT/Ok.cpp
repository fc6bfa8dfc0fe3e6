#include "UCP/PKT/Ok.h"

namespace UCP::PKT {

Ok::Ok(uint32_t extraCapacity) : KVPacket(kType, kFixedSize, extraCapacity) {}

Ok::Ok(FromHeader, const uint8_t* header) : KVPacket(fromHeader, header, kFixedSize) {}

BasePacket* Ok::create(const uint8_t* header)
{
    checkMinimum(header, kMinLength, "Too small %s packet(%u bytes)", "Ok");
    return new Ok(fromHeader, header);
}

} // namespace UCP::PKT
