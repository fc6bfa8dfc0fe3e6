#pragma once
// UCP::PKT::MessageReadStatus (type 25): read position of a member in a chat.
#include "UCP/PKT/BasePacket.h"

namespace UCP::PKT {

class MessageReadStatus : public BasePacket {
public:
    static constexpr uint32_t kType = 25;
    static constexpr uint32_t kFixedSize = 56;
    static constexpr uint32_t kMinLength = 72;

    MessageReadStatus(const ChatID& chat, uint32_t chatIndex, uint64_t timestamp);
    // Received: the header of a packet whose length is at least kMinLength.
    MessageReadStatus(FromHeader, const uint8_t* header);
    // Factory: checks the minimum length, then creates the packet from the header.
    static BasePacket* create(const uint8_t* header);

    ChatID chatID() const { return chatIDAt(16); }
    void setChatID(const ChatID& v) { setChatIDAt(16, v); }
    uint32_t chatIndex() const { return u32At(32); }
    void setChatIndex(uint32_t v) { setU32At(32, v); }
    uint64_t readerId() const { return u64At(40); }
    void setReaderId(uint64_t v) { setU64At(40, v); }
    uint64_t timestamp() const { return u64At(56); }
    void setTimestamp(uint64_t v) { setU64At(56, v); }
    uint64_t timestamp2() const { return u64At(64); }
    void setTimestamp2(uint64_t v) { setU64At(64, v); }
};

} // namespace UCP::PKT
