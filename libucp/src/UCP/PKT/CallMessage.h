#pragma once
// UCP::PKT::CallMessage (type 39): call message.
#include "UCP/PKT/KVPacket.h"

namespace UCP::PKT {

class CallMessage : public KVPacket {
public:
    static constexpr uint32_t kType = 39;
    static constexpr uint32_t kFixedSize = 48;
    static constexpr uint32_t kMinLength = 64;

    CallMessage(uint16_t command, uint32_t extraCapacity);
    // Received: the header of a packet whose length is at least kMinLength.
    CallMessage(FromHeader, const uint8_t* header);
    // Factory: checks the minimum length, then creates the packet from the header.
    static BasePacket* create(const uint8_t* header);

    uint16_t command() const { return u16At(16); }
    void setCommand(uint16_t v) { setU16At(16, v); }
};

} // namespace UCP::PKT
