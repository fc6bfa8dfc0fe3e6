#pragma once
// UCP::PKT::PersonalNotification (type 29): personal notification; type 1 is an invitation (entries 40, 48
// strings, 47, 49 U32).
#include "UCP/PKT/KVPacket.h"

namespace UCP::PKT {

class PersonalNotification : public KVPacket {
public:
    static constexpr uint32_t kType = 29;
    static constexpr uint32_t kFixedSize = 40;
    static constexpr uint32_t kMinLength = 56;

    explicit PersonalNotification(uint32_t extraCapacity = 0);
    // Received: the header of a packet whose length is at least kMinLength.
    PersonalNotification(FromHeader, const uint8_t* header);
    // Factory: checks the minimum length, then creates the packet from the header.
    static BasePacket* create(const uint8_t* header);

    uint64_t valueOne() const { return u64At(16); }
    void setValueOne(uint64_t v) { setU64At(16, v); }
    uint64_t valueTwo() const { return u64At(32); }
    void setValueTwo(uint64_t v) { setU64At(32, v); }
    uint32_t notificationType() const { return u32At(44); }
    void setNotificationType(uint32_t v) { setU32At(44, v); }
};

} // namespace UCP::PKT
