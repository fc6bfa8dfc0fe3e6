#include "UCP/PKT/MeetingPacket.h"

namespace UCP::PKT {

MeetingPacket::MeetingPacket(uint64_t id, uint16_t command, uint32_t extraCapacity)
    : KVPacket(kType, kFixedSize, extraCapacity)
{
    setCommand(command);
    setMeetingId(id);
}

MeetingPacket::MeetingPacket(FromHeader, const uint8_t* header) : KVPacket(fromHeader, header, kFixedSize) {}

BasePacket* MeetingPacket::create(const uint8_t* header)
{
    checkMinimum(header, kMinLength, "Too small Meeting packet (%u bytes)");
    return new MeetingPacket(fromHeader, header);
}

} // namespace UCP::PKT
