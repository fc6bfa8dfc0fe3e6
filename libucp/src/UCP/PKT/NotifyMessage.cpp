#include "UCP/PKT/NotifyMessage.h"

namespace UCP::PKT {

NotifyMessage::NotifyMessage(const ChatID& chat, uint32_t chatIndex, Utils::StrSlice text)
    : AMessage(kType, chat, chatIndex, static_cast<uint32_t>(text.len > 0 ? text.len : 0) + 8)
{
    addString(15, text);
}

NotifyMessage::NotifyMessage(FromHeader, const uint8_t* header) : AMessage(fromHeader, header) {}

BasePacket* NotifyMessage::create(const uint8_t* header)
{
    checkMinimum(header, kMinLength, "Too small NotifyMessage packet (%u bytes)");
    return new NotifyMessage(fromHeader, header);
}

} // namespace UCP::PKT
