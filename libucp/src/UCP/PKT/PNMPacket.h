#pragma once
// UCP::PKT::PNMPacket (type 45): phone number management; the reply is a PNMPacket or an Error.
#include "UCP/PKT/KVPacket.h"

namespace UCP::PKT {

class PNMPacket : public KVPacket {
public:
    static constexpr uint32_t kType = 45;
    static constexpr uint32_t kFixedSize = 8;
    static constexpr uint32_t kMinLength = 24;

    PNMPacket(uint16_t command, uint32_t extraCapacity);
    // Received: the header of a packet whose length is at least kMinLength.
    PNMPacket(FromHeader, const uint8_t* header);
    // Factory: checks the minimum length, then creates the packet from the header.
    static BasePacket* create(const uint8_t* header);

    uint16_t command() const { return u16At(16); }
    void setCommand(uint16_t v) { setU16At(16, v); }
};

} // namespace UCP::PKT
