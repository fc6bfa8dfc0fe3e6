#pragma once
// UCP::PKT::ObjectInfo (type 36): object information by kind and command.
#include "UCP/PKT/KVPacket.h"

namespace UCP::PKT {

class ObjectInfo : public KVPacket {
public:
    static constexpr uint32_t kType = 36;
    static constexpr uint32_t kFixedSize = 32;
    static constexpr uint32_t kMinLength = 48;

    ObjectInfo(uint16_t objectKind, uint16_t command, uint32_t extraCapacity);
    // Received: the header of a packet whose length is at least kMinLength.
    ObjectInfo(FromHeader, const uint8_t* header);
    // Factory: checks the minimum length, then creates the packet from the header.
    static BasePacket* create(const uint8_t* header);

    uint16_t objectKind() const { return u16At(16); }
    void setObjectKind(uint16_t v) { setU16At(16, v); }
    uint16_t command() const { return u16At(18); }
    void setCommand(uint16_t v) { setU16At(18, v); }
    uint64_t objectId() const { return u64At(24); }
    void setObjectId(uint64_t v) { setU64At(24, v); }
    uint64_t secondValue() const { return u64At(40); }
    void setSecondValue(uint64_t v) { setU64At(40, v); }
};

} // namespace UCP::PKT
