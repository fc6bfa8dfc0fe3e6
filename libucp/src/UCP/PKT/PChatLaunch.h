#pragma once
// UCP::PKT::PChatLaunch (type 12): private chat load: request and reply.
#include "UCP/PKT/KVPacket.h"

namespace UCP::PKT {

class PChatLaunch : public KVPacket {
public:
    static constexpr uint32_t kType = 12;
    static constexpr uint32_t kFixedSize = 48;
    static constexpr uint32_t kMinLength = 64;

    PChatLaunch(uint64_t peerUserId, uint32_t value);
    // Received: the header of a packet whose length is at least kMinLength.
    PChatLaunch(FromHeader, const uint8_t* header);
    // Factory: checks the minimum length, then creates the packet from the header.
    static BasePacket* create(const uint8_t* header);

    uint64_t peerUserId() const { return u64At(16); }
    void setPeerUserId(uint64_t v) { setU64At(16, v); }
    uint32_t value() const { return u32At(24); }
    void setValue(uint32_t v) { setU32At(24, v); }
    ChatID chatID() const { return chatIDAt(32); }
    void setChatID(const ChatID& v) { setChatIDAt(32, v); }
    uint32_t chatIndex() const { return u32At(48); }
    void setChatIndex(uint32_t v) { setU32At(48, v); }
    uint64_t historyPosition() const { return u64At(56); }
    void setHistoryPosition(uint64_t v) { setU64At(56, v); }
};

} // namespace UCP::PKT
