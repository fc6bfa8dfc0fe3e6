#include "UCP/PKT/GuestJoined.h"

namespace UCP::PKT {

GuestJoined::GuestJoined(const ChatID& chat, uint32_t extraCapacity) : KVPacket(kType, kFixedSize, extraCapacity)
{
    setChatID(chat);
}

GuestJoined::GuestJoined(FromHeader, const uint8_t* header) : KVPacket(fromHeader, header, kFixedSize) {}

BasePacket* GuestJoined::create(const uint8_t* header)
{
    checkMinimum(header, kMinLength, "Too small %s packet(%u bytes)", "GuestJoined");
    return new GuestJoined(fromHeader, header);
}

} // namespace UCP::PKT
