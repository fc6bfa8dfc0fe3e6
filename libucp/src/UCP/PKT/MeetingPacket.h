#pragma once
// UCP::PKT::MeetingPacket (type 43): meeting command; records are MeetingInfo.
#include "UCP/PKT/KVPacket.h"

namespace UCP::PKT {

class MeetingPacket : public KVPacket {
public:
    static constexpr uint32_t kType = 43;
    static constexpr uint32_t kFixedSize = 16;
    static constexpr uint32_t kMinLength = 32;

    MeetingPacket(uint64_t id, uint16_t command, uint32_t extraCapacity);
    // Received: the header of a packet whose length is at least kMinLength.
    MeetingPacket(FromHeader, const uint8_t* header);
    // Factory: checks the minimum length, then creates the packet from the header.
    static BasePacket* create(const uint8_t* header);

    uint16_t command() const { return u16At(16); }
    void setCommand(uint16_t v) { setU16At(16, v); }
    uint64_t meetingId() const { return u64At(24); }
    void setMeetingId(uint64_t v) { setU64At(24, v); }
};

} // namespace UCP::PKT
