#pragma once
// UCP::PKT::APIRequest (type 41): service API call; the reply is an APIRequest or an Error.
#include "UCP/PKT/KVPacket.h"

namespace UCP::PKT {

class APIRequest : public KVPacket {
public:
    static constexpr uint32_t kType = 41;
    static constexpr uint32_t kFixedSize = 8;
    static constexpr uint32_t kMinLength = 24;

    APIRequest(uint16_t command, uint32_t extraCapacity);
    // Received: the header of a packet whose length is at least kMinLength.
    APIRequest(FromHeader, const uint8_t* header);
    // Factory: checks the minimum length, then creates the packet from the header.
    static BasePacket* create(const uint8_t* header);

    uint16_t command() const { return u16At(16); }
    void setCommand(uint16_t v) { setU16At(16, v); }
};

} // namespace UCP::PKT
