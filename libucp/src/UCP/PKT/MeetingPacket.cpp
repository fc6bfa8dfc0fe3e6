#include "UCP/PKT/MeetingPacket.h"

namespace UCP::PKT {

MeetingPacket::MeetingPacket(uint64_t id, uint16_t command, uint32_t extraCapacity)
    : KVPacket(kType, kFixedSize, extraCapacity)
{
    setCommand(command);
    setMeetingId(id);
}

MeetingPacket::MeetingPacket(const uint8_t* header) : KVPacket(header, kFixedSize) {}

BasePacket* MeetingPacket::create(const uint8_t* header)
{
    checkMinimum(header, kMinLength, "Too small Meeting packet (%u bytes)");
    return new MeetingPacket(header);
}

} // namespace UCP::PKT
