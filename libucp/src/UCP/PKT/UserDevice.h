#pragma once
// UCP::PKT::UserDevice (type 31): device registration: device value, then the device texts (52 to 55).
#include "UCP/PKT/KVPacket.h"

namespace UCP::PKT {

class UserDevice : public KVPacket {
public:
    static constexpr uint32_t kType = 31;
    static constexpr uint32_t kFixedSize = 24;
    static constexpr uint32_t kMinLength = 40;

    explicit UserDevice(uint32_t extraCapacity);
    // Received: the header of a packet whose length is at least kMinLength.
    UserDevice(FromHeader, const uint8_t* header);
    // Factory: checks the minimum length, then creates the packet from the header.
    static BasePacket* create(const uint8_t* header);

    uint32_t deviceValue() const { return u32At(16); }
    void setDeviceValue(uint32_t v) { setU32At(16, v); }
};

} // namespace UCP::PKT
