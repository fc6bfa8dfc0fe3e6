#pragma once
// UCP::PKT::CnfSubscription (type 21): conference subscription on (join 1) or off (0).
#include "UCP/PKT/BasePacket.h"

namespace UCP::PKT {

class CnfSubscription : public BasePacket {
public:
    static constexpr uint32_t kType = 21;
    static constexpr uint32_t kFixedSize = 32;
    static constexpr uint32_t kMinLength = 48;

    CnfSubscription(const ChatID& chat, uint32_t chatIndex, uint64_t callId, uint32_t join);
    // Received: the header of a packet whose length is at least kMinLength.
    CnfSubscription(FromHeader, const uint8_t* header);
    // Factory: checks the minimum length, then creates the packet from the header.
    static BasePacket* create(const uint8_t* header);

    ChatID chatID() const { return chatIDAt(16); }
    void setChatID(const ChatID& v) { setChatIDAt(16, v); }
    uint32_t chatIndex() const { return u32At(32); }
    void setChatIndex(uint32_t v) { setU32At(32, v); }
    uint32_t join() const { return u32At(36); }
    void setJoin(uint32_t v) { setU32At(36, v); }
    uint64_t callId() const { return u64At(40); }
    void setCallId(uint64_t v) { setU64At(40, v); }
};

} // namespace UCP::PKT
