#include "UCP/PKT/Ping.h"

namespace UCP::PKT {

Ping::Ping() : BasePacket(kType, kFixedSize, 0) {}

Ping::Ping(FromHeader, const uint8_t* header) : BasePacket(fromHeader, header) {}

BasePacket* Ping::create(const uint8_t* header)
{
    checkMinimum(header, kMinLength, "Too small %s packet(%u bytes)", "Ping");
    return new Ping(fromHeader, header);
}

} // namespace UCP::PKT
