#include "UCP/PKT/ChatInfo.h"

namespace UCP::PKT {

ChatInfo::ChatInfo(const ChatID& chat, uint32_t extraCapacity) : KVPacket(kType, kFixedSize, extraCapacity)
{
    setChatID(chat);
}

ChatInfo::ChatInfo(FromHeader, const uint8_t* header) : KVPacket(fromHeader, header, kFixedSize) {}

BasePacket* ChatInfo::create(const uint8_t* header)
{
    checkMinimum(header, kMinLength, "Too small %s packet(%u bytes)", "ChatInfo");
    return new ChatInfo(fromHeader, header);
}

} // namespace UCP::PKT
