#include "UCP/PKT/Ping.h"

namespace UCP::PKT {

Ping::Ping()
    : BasePacket(kType, kFixedSize, 0)
{
}

Ping::Ping(const uint8_t* header) : BasePacket(header) {}

BasePacket* Ping::create(const uint8_t* header)
{
    checkMinimum(header, kMinLength, "Too small %s packet(%u bytes)", "Ping");
    return new Ping(header);
}

} // namespace UCP::PKT
