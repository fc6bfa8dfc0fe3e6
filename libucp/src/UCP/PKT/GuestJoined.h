#pragma once
// UCP::PKT::GuestJoined (type 23): a guest joined (flag 0x4 clear) or left (set) a chat; entries: one guest
// record.
#include "UCP/PKT/KVPacket.h"

namespace UCP::PKT {

class GuestJoined : public KVPacket {
public:
    static constexpr uint32_t kType = 23;
    static constexpr uint32_t kFixedSize = 48;
    static constexpr uint32_t kMinLength = 64;
    static constexpr uint32_t kLeft = 0x4;

    GuestJoined(const ChatID& chat, uint32_t extraCapacity);
    // Received: the header of a packet whose length is at least kMinLength.
    GuestJoined(FromHeader, const uint8_t* header);
    // Factory: checks the minimum length, then creates the packet from the header.
    static BasePacket* create(const uint8_t* header);

    ChatID chatID() const { return chatIDAt(16); }
    void setChatID(const ChatID& v) { setChatIDAt(16, v); }
    uint64_t guestId() const { return u64At(40); }
    void setGuestId(uint64_t v) { setU64At(40, v); }
    uint64_t eventValue() const { return u64At(56); }
    void setEventValue(uint64_t v) { setU64At(56, v); }
};

} // namespace UCP::PKT
