#include "UCP/PKT/RoomJoin.h"

namespace UCP::PKT {

RoomJoin::RoomJoin(const ChatID& chat, uint32_t chatIndex, uint64_t memberId, uint32_t value)
    : BasePacket(kType, kFixedSize, 0)
{
    setChatID(chat);
    setChatIndex(chatIndex);
    setMemberId(memberId);
    setValue(value);
}

RoomJoin::RoomJoin(FromHeader, const uint8_t* header) : BasePacket(fromHeader, header, kMinCapacity) {}

BasePacket* RoomJoin::create(const uint8_t* header)
{
    checkMinimum(header, kMinLength, "Too small %s packet(%u bytes)", "RoomJoin");
    return new RoomJoin(fromHeader, header);
}

} // namespace UCP::PKT
