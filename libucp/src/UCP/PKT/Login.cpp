#include "UCP/PKT/Login.h"

namespace UCP::PKT {

Login::Login(uint32_t extraCapacity)
    : KVPacket(kType, kFixedSize, extraCapacity)
{
    setProtocolVersion(kProtocolVersion);
}

Login::Login(const uint8_t* header) : KVPacket(header, kFixedSize) {}

BasePacket* Login::create(const uint8_t* header)
{
    checkMinimum(header, kMinLength, "Too small %s packet(%u bytes)", "Login");
    return new Login(header);
}

} // namespace UCP::PKT
