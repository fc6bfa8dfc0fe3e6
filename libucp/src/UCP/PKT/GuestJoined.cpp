#include "UCP/PKT/GuestJoined.h"

namespace UCP::PKT {

GuestJoined::GuestJoined(const ChatID& chat, uint32_t extraCapacity)
    : KVPacket(kType, kFixedSize, extraCapacity)
{
    setChatID(chat);
}

GuestJoined::GuestJoined(const uint8_t* header) : KVPacket(header, kFixedSize) {}

BasePacket* GuestJoined::create(const uint8_t* header)
{
    checkMinimum(header, kMinLength, "Too small %s packet(%u bytes)", "GuestJoined");
    return new GuestJoined(header);
}

} // namespace UCP::PKT
