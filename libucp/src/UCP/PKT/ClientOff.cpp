#include "UCP/PKT/ClientOff.h"

namespace UCP::PKT {

ClientOff::ClientOff()
    : BasePacket(kType, kFixedSize, 0)
{
}

ClientOff::ClientOff(const uint8_t* header) : BasePacket(header) {}

BasePacket* ClientOff::create(const uint8_t* header)
{
    checkMinimum(header, kMinLength, "Too small ClientOff packet (%u bytes)");
    return new ClientOff(header);
}

} // namespace UCP::PKT
