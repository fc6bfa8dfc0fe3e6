#pragma once
// UCP::PKT::UserData (type 27): a user data item: reference id, value and raw payload bytes from offset 40 to
// the end.
#include "UCP/PKT/BasePacket.h"

namespace UCP::PKT {

class UserData : public BasePacket {
public:
    static constexpr uint32_t kType = 27;
    static constexpr uint32_t kFixedSize = 24;
    static constexpr uint32_t kMinLength = 40;
    static constexpr uint32_t kPayloadOffset = 40;
    const uint8_t* payload() const noexcept { return data() + kPayloadOffset; }
    uint32_t payloadLength() const noexcept { return size() > kPayloadOffset ? size() - kPayloadOffset : 0; }

    UserData(uint32_t refId, uint64_t value, uint32_t payloadLength, const void* payload);
    // Received: the header of a packet whose length is at least kMinLength.
    UserData(FromHeader, const uint8_t* header);
    // Factory: checks the minimum length, then creates the packet from the header.
    static BasePacket* create(const uint8_t* header);

    uint32_t refId() const { return u32At(20); }
    void setRefId(uint32_t v) { setU32At(20, v); }
    uint64_t value() const { return u64At(24); }
    void setValue(uint64_t v) { setU64At(24, v); }
};

} // namespace UCP::PKT
