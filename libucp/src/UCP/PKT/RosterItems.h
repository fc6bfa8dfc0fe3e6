#pragma once
// UCP::PKT::RosterItems (type 10): roster contents: group ids (76 U64), each followed by its contacts' records.
#include "UCP/PKT/KVPacket.h"

namespace UCP::PKT {

class RosterItems : public KVPacket {
public:
    static constexpr uint32_t kType = 10;
    static constexpr uint32_t kFixedSize = 0;
    static constexpr uint32_t kMinLength = 16;

    explicit RosterItems(uint32_t extraCapacity = 0);
    // Received: the header of a packet whose length is at least kMinLength.
    RosterItems(FromHeader, const uint8_t* header);
    // Factory: checks the minimum length, then creates the packet from the header.
    static BasePacket* create(const uint8_t* header);
};

} // namespace UCP::PKT
