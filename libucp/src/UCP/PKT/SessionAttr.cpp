#include "UCP/PKT/SessionAttr.h"

namespace UCP::PKT {

SessionAttr::SessionAttr(Utils::StrSlice text)
    : KVPacket(kType, kFixedSize, 8 + static_cast<uint32_t>(text.len > 0 ? text.len : 0))
{
    addString(kTextKey, text);
}

SessionAttr::SessionAttr(FromHeader, const uint8_t* header) : KVPacket(fromHeader, header, kFixedSize) {}

BasePacket* SessionAttr::create(const uint8_t* header)
{
    checkMinimum(header, kMinLength, "Too small %s packet(%u bytes)", "SessionAttr");
    return new SessionAttr(fromHeader, header);
}

} // namespace UCP::PKT
