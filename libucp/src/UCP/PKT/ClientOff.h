#pragma once
// UCP::PKT::ClientOff (type 7): a contact's location went offline.
#include "UCP/PKT/BasePacket.h"

namespace UCP::PKT {

class ClientOff : public BasePacket {
public:
    static constexpr uint32_t kType = 7;
    static constexpr uint32_t kFixedSize = 16;
    static constexpr uint32_t kMinLength = 32;

    ClientOff();
    // Received: the header of a packet whose length is at least kMinLength.
    ClientOff(FromHeader, const uint8_t* header);
    // Factory: checks the minimum length, then creates the packet from the header.
    static BasePacket* create(const uint8_t* header);

    uint64_t userId() const { return u64At(16); }
    void setUserId(uint64_t v) { setU64At(16, v); }
    uint32_t locationId() const { return u32At(28); }
    void setLocationId(uint32_t v) { setU32At(28, v); }
};

} // namespace UCP::PKT
