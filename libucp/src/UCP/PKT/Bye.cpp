#include "UCP/PKT/Bye.h"

namespace UCP::PKT {

Bye::Bye() : BasePacket(kType, kFixedSize, 0) {}

Bye::Bye(FromHeader, const uint8_t* header) : BasePacket(fromHeader, header) {}

BasePacket* Bye::create(const uint8_t* header)
{
    checkMinimum(header, kMinLength, "Too small %s packet(%u bytes)", "Bye");
    return new Bye(fromHeader, header);
}

} // namespace UCP::PKT
