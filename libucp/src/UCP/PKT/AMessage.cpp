#include "UCP/PKT/AMessage.h"

namespace UCP::PKT {

AMessage::AMessage(uint32_t type, const ChatID& chat, uint32_t chatIndex, uint32_t extraCapacity)
    : KVPacket(type, kFixedSize, extraCapacity)
{
    setChatID(chat);
    setChatIndex(chatIndex);
}

AMessage::AMessage(FromHeader, const uint8_t* header) : KVPacket(fromHeader, header, kFixedSize) {}

} // namespace UCP::PKT
