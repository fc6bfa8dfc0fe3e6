#pragma once
// UCP::PKT::RoomKick (type 15): a member removed from a room.
#include "UCP/PKT/BasePacket.h"

namespace UCP::PKT {

class RoomKick : public BasePacket {
public:
    static constexpr uint32_t kType = 15;
    static constexpr uint32_t kFixedSize = 64;
    static constexpr uint32_t kMinLength = 80;

    RoomKick(const ChatID& chat, uint32_t chatIndex, uint64_t memberId, uint32_t value);
    // Received: the header of a packet whose length is at least kMinLength.
    RoomKick(FromHeader, const uint8_t* header);
    // Factory: checks the minimum length, then creates the packet from the header.
    static BasePacket* create(const uint8_t* header);

    ChatID chatID() const { return chatIDAt(16); }
    void setChatID(const ChatID& v) { setChatIDAt(16, v); }
    uint32_t chatIndex() const { return u32At(32); }
    void setChatIndex(uint32_t v) { setU32At(32, v); }
    uint64_t memberId() const { return u64At(40); }
    void setMemberId(uint64_t v) { setU64At(40, v); }
    uint32_t value() const { return u32At(48); }
    void setValue(uint32_t v) { setU32At(48, v); }
    uint64_t actor() const { return u64At(56); }
    void setActor(uint64_t v) { setU64At(56, v); }
    uint64_t roomVersion() const { return u64At(72); }
    void setRoomVersion(uint64_t v) { setU64At(72, v); }
};

} // namespace UCP::PKT
