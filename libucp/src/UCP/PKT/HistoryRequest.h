#pragma once
// UCP::PKT::HistoryRequest (type 24): history load request; its entries depend on the kind.
#include "UCP/PKT/KVPacket.h"

namespace UCP::PKT {

class HistoryRequest : public KVPacket {
public:
    static constexpr uint32_t kType = 24;
    static constexpr uint32_t kFixedSize = 16;
    static constexpr uint32_t kMinLength = 32;

    HistoryRequest(uint8_t kind, uint32_t extraCapacity);
    // Received: the header of a packet whose length is at least kMinLength.
    HistoryRequest(FromHeader, const uint8_t* header);
    // Factory: checks the minimum length, then creates the packet from the header.
    static BasePacket* create(const uint8_t* header);

    uint8_t kind() const { return u8At(16); }
    void setKind(uint8_t v) { setU8At(16, v); }
};

} // namespace UCP::PKT
