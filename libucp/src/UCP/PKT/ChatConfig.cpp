#include "UCP/PKT/ChatConfig.h"

namespace UCP::PKT {

ChatConfig::ChatConfig(const ChatID& chat, uint32_t chatIndex, uint32_t extraCapacity)
    : KVPacket(kType, kFixedSize, extraCapacity)
{
    setChatID(chat);
    setChatIndex(chatIndex);
}

ChatConfig::ChatConfig(FromHeader, const uint8_t* header) : KVPacket(fromHeader, header, kFixedSize) {}

BasePacket* ChatConfig::create(const uint8_t* header)
{
    checkMinimum(header, kMinLength, "Too small %s packet(%u bytes)", "ChatConfig");
    return new ChatConfig(fromHeader, header);
}

} // namespace UCP::PKT
