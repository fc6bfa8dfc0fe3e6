#include "UCP/PKT/RoomLaunch.h"

namespace UCP::PKT {

RoomLaunch::RoomLaunch(const ChatID& chat) : KVPacket(kType, kFixedSize, 0)
{
    setChatID(chat);
    setChatIndex(0xFFFFFFFF);
}

RoomLaunch::RoomLaunch(Utils::StrSlice subject, uint32_t extraCapacity) : KVPacket(kType, kFixedSize, extraCapacity)
{
    setChatIndex(0xFFFFFFFF);
    if (!subject.empty()) addString(3, subject);
}

RoomLaunch::RoomLaunch(FromHeader, const uint8_t* header) : KVPacket(fromHeader, header, kFixedSize) {}

BasePacket* RoomLaunch::create(const uint8_t* header)
{
    checkMinimum(header, kMinLength, "Too small RoomLaunch packet (%u bytes)");
    return new RoomLaunch(fromHeader, header);
}

} // namespace UCP::PKT
