#include "UCP/PKT/LookupRequest.h"

namespace UCP::PKT {

LookupRequest::LookupRequest(uint16_t command, uint32_t extraCapacity) : KVPacket(kType, kFixedSize, extraCapacity)
{
    setCommand(command);
}

LookupRequest::LookupRequest(FromHeader, const uint8_t* header) : KVPacket(fromHeader, header, kFixedSize) {}

BasePacket* LookupRequest::create(const uint8_t* header)
{
    checkMinimum(header, kMinLength, "Too small %s packet(%u bytes)", "LookupRequest");
    return new LookupRequest(fromHeader, header);
}

} // namespace UCP::PKT
