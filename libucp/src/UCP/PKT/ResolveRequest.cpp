#include "UCP/PKT/ResolveRequest.h"

namespace UCP::PKT {

ResolveRequest::ResolveRequest(uint32_t extraCapacity) : KVPacket(kType, kFixedSize, extraCapacity) {}

ResolveRequest::ResolveRequest(FromHeader, const uint8_t* header) : KVPacket(fromHeader, header, kFixedSize) {}

BasePacket* ResolveRequest::create(const uint8_t* header)
{
    checkMinimum(header, kMinLength, "Too small %s packet(%u bytes)", "ResolveRequest");
    return new ResolveRequest(fromHeader, header);
}

} // namespace UCP::PKT
