#include "UCP/PKT/RoomKick.h"

namespace UCP::PKT {

RoomKick::RoomKick(const ChatID& chat, uint32_t chatIndex, uint64_t memberId, uint32_t value)
    : BasePacket(kType, kFixedSize, 0)
{
    setChatID(chat);
    setChatIndex(chatIndex);
    setMemberId(memberId);
    setValue(value);
}

RoomKick::RoomKick(FromHeader, const uint8_t* header) : BasePacket(fromHeader, header) {}

BasePacket* RoomKick::create(const uint8_t* header)
{
    checkMinimum(header, kMinLength, "Too small %s packet(%u bytes)", "RoomKick");
    return new RoomKick(fromHeader, header);
}

} // namespace UCP::PKT
