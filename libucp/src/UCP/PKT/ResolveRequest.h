#pragma once
// UCP::PKT::ResolveRequest (type 26): object resolution request; the resolver writes its entries.
#include "UCP/PKT/KVPacket.h"

namespace UCP::PKT {

class ResolveRequest : public KVPacket {
public:
    static constexpr uint32_t kType = 26;
    static constexpr uint32_t kFixedSize = 32;
    static constexpr uint32_t kMinLength = 48;

    explicit ResolveRequest(uint32_t extraCapacity);
    // Received: the header of a packet whose length is at least kMinLength.
    ResolveRequest(FromHeader, const uint8_t* header);
    // Factory: checks the minimum length, then creates the packet from the header.
    static BasePacket* create(const uint8_t* header);
};

} // namespace UCP::PKT
