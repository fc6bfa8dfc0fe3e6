#include "UCP/PKT/CnfSubscription.h"

namespace UCP::PKT {

CnfSubscription::CnfSubscription(const ChatID& chat, uint32_t chatIndex, uint64_t callId, uint32_t join)
    : BasePacket(kType, kFixedSize, 0)
{
    setChatID(chat);
    setChatIndex(chatIndex);
    setJoin(join & 0xFF);
    setCallId(callId);
}

CnfSubscription::CnfSubscription(FromHeader, const uint8_t* header) : BasePacket(fromHeader, header) {}

BasePacket* CnfSubscription::create(const uint8_t* header)
{
    checkMinimum(header, kMinLength, "Too small %s packet(%u bytes)", "CnfSubscription");
    return new CnfSubscription(fromHeader, header);
}

} // namespace UCP::PKT
