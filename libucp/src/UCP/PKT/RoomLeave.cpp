#include "UCP/PKT/RoomLeave.h"

namespace UCP::PKT {

RoomLeave::RoomLeave(const ChatID& chat, uint32_t chatIndex) : BasePacket(kType, kFixedSize, 0)
{
    setChatID(chat);
    setChatIndex(chatIndex);
}

RoomLeave::RoomLeave(FromHeader, const uint8_t* header) : BasePacket(fromHeader, header) {}

BasePacket* RoomLeave::create(const uint8_t* header)
{
    checkMinimum(header, kMinLength, "Too small RoomLeave packet (%u bytes)");
    return new RoomLeave(fromHeader, header);
}

} // namespace UCP::PKT
