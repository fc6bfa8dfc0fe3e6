#pragma once
// UCP::PKT::ShareHistory (type 42): history shared with a member.
#include "UCP/PKT/BasePacket.h"

namespace UCP::PKT {

class ShareHistory : public BasePacket {
public:
    static constexpr uint32_t kType = 42;
    static constexpr uint32_t kFixedSize = 72;
    static constexpr uint32_t kMinLength = 88;

    ShareHistory(const ChatID& chat, uint32_t chatIndex, uint64_t userId);
    // Received: the header of a packet whose length is at least kMinLength.
    ShareHistory(FromHeader, const uint8_t* header);
    // Factory: checks the minimum length, then creates the packet from the header.
    static BasePacket* create(const uint8_t* header);

    ChatID chatID() const { return chatIDAt(16); }
    void setChatID(const ChatID& v) { setChatIDAt(16, v); }
    uint32_t chatIndex() const { return u32At(32); }
    void setChatIndex(uint32_t v) { setU32At(32, v); }
    uint64_t userId() const { return u64At(48); }
    void setUserId(uint64_t v) { setU64At(48, v); }
};

} // namespace UCP::PKT
