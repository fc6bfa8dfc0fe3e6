#pragma once
// UCP::PKT::Bye (type 8): sent before the client closes the connection itself.
#include "UCP/PKT/BasePacket.h"

namespace UCP::PKT {

class Bye : public BasePacket {
public:
    static constexpr uint32_t kType = 8;
    static constexpr uint32_t kFixedSize = 0;
    static constexpr uint32_t kMinLength = 16;

    Bye();
    // Received: the header of a packet whose length is at least kMinLength.
    Bye(FromHeader, const uint8_t* header);
    // Factory: checks the minimum length, then creates the packet from the header.
    static BasePacket* create(const uint8_t* header);
};

} // namespace UCP::PKT
