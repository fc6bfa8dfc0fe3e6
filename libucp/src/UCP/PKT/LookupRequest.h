#pragma once
// UCP::PKT::LookupRequest (type 35): phone number lookup: command 1 with entry 71; the answer comes as an event
// of this type.
#include "UCP/PKT/KVPacket.h"

namespace UCP::PKT {

class LookupRequest : public KVPacket {
public:
    static constexpr uint32_t kType = 35;
    static constexpr uint32_t kFixedSize = 16;
    static constexpr uint32_t kMinLength = 32;

    LookupRequest(uint16_t command, uint32_t extraCapacity);
    // Received: the header of a packet whose length is at least kMinLength.
    LookupRequest(FromHeader, const uint8_t* header);
    // Factory: checks the minimum length, then creates the packet from the header.
    static BasePacket* create(const uint8_t* header);

    uint16_t command() const { return u16At(16); }
    void setCommand(uint16_t v) { setU16At(16, v); }
};

} // namespace UCP::PKT
