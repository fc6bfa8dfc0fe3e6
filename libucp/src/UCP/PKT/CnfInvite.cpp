#include "UCP/PKT/CnfInvite.h"

namespace UCP::PKT {

CnfInvite::CnfInvite(const ChatID& chat, uint32_t chatIndex, uint32_t extraCapacity)
    : AMessage(kType, chat, chatIndex, extraCapacity)
{}

CnfInvite::CnfInvite(FromHeader, const uint8_t* header) : AMessage(fromHeader, header) {}

BasePacket* CnfInvite::create(const uint8_t* header)
{
    checkMinimum(header, kMinLength, "Too small PCnfInvite packet (%u bytes)");
    return new CnfInvite(fromHeader, header);
}

} // namespace UCP::PKT
