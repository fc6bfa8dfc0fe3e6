#include "UCP/PKT/APIRequest.h"

namespace UCP::PKT {

APIRequest::APIRequest(uint16_t command, uint32_t extraCapacity) : KVPacket(kType, kFixedSize, extraCapacity)
{
    setCommand(command);
}

APIRequest::APIRequest(FromHeader, const uint8_t* header) : KVPacket(fromHeader, header, kFixedSize) {}

BasePacket* APIRequest::create(const uint8_t* header)
{
    checkMinimum(header, kMinLength, "Too small %s packet(%u bytes)", "APIRequest");
    return new APIRequest(fromHeader, header);
}

} // namespace UCP::PKT
