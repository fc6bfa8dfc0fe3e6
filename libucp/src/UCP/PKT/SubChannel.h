#pragma once
// UCP::PKT::SubChannel (type 37): sub-channel opened (command 1, text in entry 106) or closed (2).
#include "UCP/PKT/KVPacket.h"

namespace UCP::PKT {

class SubChannel : public KVPacket {
public:
    static constexpr uint32_t kType = 37;
    static constexpr uint32_t kFixedSize = 28;
    static constexpr uint32_t kMinLength = 44;

    explicit SubChannel(uint32_t extraCapacity = 0);
    // Received: the header of a packet whose length is at least kMinLength.
    SubChannel(FromHeader, const uint8_t* header);
    // Factory: checks the minimum length, then creates the packet from the header.
    static BasePacket* create(const uint8_t* header);

    uint8_t channelIndex() const { return u8At(16); }
    void setChannelIndex(uint8_t v) { setU8At(16, v); }
    uint8_t command() const { return u8At(17); }
    void setCommand(uint8_t v) { setU8At(17, v); }
    uint64_t userId() const { return u64At(20); }
    void setUserId(uint64_t v) { setU64At(20, v); }
};

} // namespace UCP::PKT
