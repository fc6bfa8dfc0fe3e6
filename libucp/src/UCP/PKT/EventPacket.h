#pragma once
// UCP::PKT::EventPacket (type 44): event of a kind with a value.
#include "UCP/PKT/KVPacket.h"

namespace UCP::PKT {

class EventPacket : public KVPacket {
public:
    static constexpr uint32_t kType = 44;
    static constexpr uint32_t kFixedSize = 32;
    static constexpr uint32_t kMinLength = 48;

    EventPacket(uint64_t value, uint32_t eventKind, uint32_t extraCapacity);
    // Received: the header of a packet whose length is at least kMinLength.
    EventPacket(FromHeader, const uint8_t* header);
    // Factory: checks the minimum length, then creates the packet from the header.
    static BasePacket* create(const uint8_t* header);

    uint32_t eventKind() const { return u32At(16); }
    void setEventKind(uint32_t v) { setU32At(16, v); }
    uint64_t value() const { return u64At(24); }
    void setValue(uint64_t v) { setU64At(24, v); }
};

} // namespace UCP::PKT
