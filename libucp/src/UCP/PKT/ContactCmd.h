#pragma once
// UCP::PKT::ContactCmd (type 38): contact command.
#include "UCP/PKT/KVPacket.h"

namespace UCP::PKT {

class ContactCmd : public KVPacket {
public:
    static constexpr uint32_t kType = 38;
    static constexpr uint32_t kFixedSize = 32;
    static constexpr uint32_t kMinLength = 48;

    ContactCmd(uint16_t command, uint64_t id, uint32_t extraCapacity);
    // Received: the header of a packet whose length is at least kMinLength.
    ContactCmd(FromHeader, const uint8_t* header);
    // Factory: checks the minimum length, then creates the packet from the header.
    static BasePacket* create(const uint8_t* header);

    uint16_t command() const { return u16At(16); }
    void setCommand(uint16_t v) { setU16At(16, v); }
    uint64_t id() const { return u64At(24); }
    void setId(uint64_t v) { setU64At(24, v); }
};

} // namespace UCP::PKT
