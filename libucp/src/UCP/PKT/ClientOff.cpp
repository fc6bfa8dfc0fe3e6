#include "UCP/PKT/ClientOff.h"

namespace UCP::PKT {

ClientOff::ClientOff() : BasePacket(kType, kFixedSize, 0) {}

ClientOff::ClientOff(FromHeader, const uint8_t* header) : BasePacket(fromHeader, header) {}

BasePacket* ClientOff::create(const uint8_t* header)
{
    checkMinimum(header, kMinLength, "Too small ClientOff packet (%u bytes)");
    return new ClientOff(fromHeader, header);
}

} // namespace UCP::PKT
