#include "UCP/PKT/Bye.h"

namespace UCP::PKT {

Bye::Bye()
    : BasePacket(kType, kFixedSize, 0)
{
}

Bye::Bye(const uint8_t* header) : BasePacket(header) {}

BasePacket* Bye::create(const uint8_t* header)
{
    checkMinimum(header, kMinLength, "Too small %s packet(%u bytes)", "Bye");
    return new Bye(header);
}

} // namespace UCP::PKT
