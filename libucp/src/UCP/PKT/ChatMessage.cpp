#include "UCP/PKT/ChatMessage.h"

namespace UCP::PKT {

ChatMessage::ChatMessage(const ChatID& chat, uint32_t chatIndex, const ChatMessageInfo& record)
    : AMessage(kType, chat, chatIndex, record.textLength() + 120)
{
    record.write(*this);
}

ChatMessage::ChatMessage(const ChatID& chat, uint32_t chatIndex, uint32_t extraCapacity)
    : AMessage(kType, chat, chatIndex, extraCapacity)
{}

ChatMessage::ChatMessage(FromHeader, const uint8_t* header) : AMessage(fromHeader, header) {}

BasePacket* ChatMessage::create(const uint8_t* header)
{
    checkMinimum(header, kMinLength, "Too small ChatMessage packet (%u bytes)");
    return new ChatMessage(fromHeader, header);
}

} // namespace UCP::PKT
