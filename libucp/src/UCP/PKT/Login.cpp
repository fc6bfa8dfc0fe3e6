#include "UCP/PKT/Login.h"

namespace UCP::PKT {

Login::Login(uint32_t extraCapacity) : KVPacket(kType, kFixedSize, extraCapacity)
{
    setProtocolVersion(kProtocolVersion);
}

Login::Login(FromHeader, const uint8_t* header) : KVPacket(fromHeader, header, kFixedSize) {}

BasePacket* Login::create(const uint8_t* header)
{
    checkMinimum(header, kMinLength, "Too small %s packet(%u bytes)", "Login");
    return new Login(fromHeader, header);
}

} // namespace UCP::PKT
