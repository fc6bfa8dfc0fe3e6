#pragma once
// UCP::PKT::RoomLeave (type 16): a member left a room.
#include "UCP/PKT/BasePacket.h"

namespace UCP::PKT {

class RoomLeave : public BasePacket {
public:
    static constexpr uint32_t kType = 16;
    static constexpr uint32_t kFixedSize = 48;
    static constexpr uint32_t kMinLength = 64;

    RoomLeave(const ChatID& chat, uint32_t chatIndex);
    // Received: the header of a packet whose length is at least kMinLength.
    RoomLeave(FromHeader, const uint8_t* header);
    // Factory: checks the minimum length, then creates the packet from the header.
    static BasePacket* create(const uint8_t* header);

    ChatID chatID() const { return chatIDAt(16); }
    void setChatID(const ChatID& v) { setChatIDAt(16, v); }
    uint32_t chatIndex() const { return u32At(32); }
    void setChatIndex(uint32_t v) { setU32At(32, v); }
    uint64_t memberId() const { return u64At(40); }
    void setMemberId(uint64_t v) { setU64At(40, v); }
    uint64_t roomVersion() const { return u64At(56); }
    void setRoomVersion(uint64_t v) { setU64At(56, v); }
};

} // namespace UCP::PKT
