#pragma once
// UCP::PKT::RoomUpdate (type 17): room subject (entry 14) and room info (entry 64) changed.
#include "UCP/PKT/KVPacket.h"

#include <string>

namespace UCP::PKT {

class RoomUpdate : public KVPacket {
public:
    static constexpr uint32_t kType = 17;
    static constexpr uint32_t kFixedSize = 48;
    static constexpr uint32_t kMinLength = 64;

    RoomUpdate(const ChatID& chat, uint32_t chatIndex, uint32_t extraCapacity);
    // Received: the header of a packet whose length is at least kMinLength.
    RoomUpdate(FromHeader, const uint8_t* header);
    // Factory: checks the minimum length, then creates the packet from the header.
    static BasePacket* create(const uint8_t* header);

    ChatID chatID() const { return chatIDAt(16); }
    void setChatID(const ChatID& v) { setChatIDAt(16, v); }
    uint32_t chatIndex() const { return u32At(32); }
    void setChatIndex(uint32_t v) { setU32At(32, v); }
    uint64_t roomValue() const { return u64At(40); }
    void setRoomValue(uint64_t v) { setU64At(40, v); }
    uint64_t roomVersion() const { return u64At(48); }
    void setRoomVersion(uint64_t v) { setU64At(48, v); }

    struct Texts {
        std::string subject; // entry 14
        std::string info;    // entry 64
    };
    [[nodiscard]] Texts read() const;
};

} // namespace UCP::PKT
