#pragma once
// UCP::PKT::PhoneCall (type 40): phone call command.
#include "UCP/PKT/KVPacket.h"

namespace UCP::PKT {

class PhoneCall : public KVPacket {
public:
    static constexpr uint32_t kType = 40;
    static constexpr uint32_t kFixedSize = 32;
    static constexpr uint32_t kMinLength = 48;

    PhoneCall(uint64_t id, uint16_t command, uint32_t extraCapacity);
    // Received: the header of a packet whose length is at least kMinLength.
    PhoneCall(FromHeader, const uint8_t* header);
    // Factory: checks the minimum length, then creates the packet from the header.
    static BasePacket* create(const uint8_t* header);

    uint16_t command() const { return u16At(16); }
    void setCommand(uint16_t v) { setU16At(16, v); }
    uint64_t callId() const { return u64At(24); }
    void setCallId(uint64_t v) { setU64At(24, v); }
};

} // namespace UCP::PKT
