#pragma once
// UCP::PKT::Ok (type 1): success reply of a request; its entries carry the result.
#include "UCP/PKT/KVPacket.h"

namespace UCP::PKT {

class Ok : public KVPacket {
public:
    static constexpr uint32_t kType = 1;
    static constexpr uint32_t kFixedSize = 0;
    static constexpr uint32_t kMinLength = 16;

    explicit Ok(uint32_t extraCapacity = 0);
    // Received: the header of a packet whose length is at least kMinLength.
    Ok(FromHeader, const uint8_t* header);
    // Factory: checks the minimum length, then creates the packet from the header.
    static BasePacket* create(const uint8_t* header);
};

} // namespace UCP::PKT
