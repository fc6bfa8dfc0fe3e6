#pragma once
// UCP::PKT::ChatMessage (type 18): a chat message record in the message fixed part and entries. Flag 0x80000:
// wipe.
#include "UCP/ChatMessageInfo.h"
#include "UCP/PKT/AMessage.h"

namespace UCP::PKT {

class ChatMessage : public AMessage {
public:
    static constexpr uint32_t kType = 18;
    static constexpr uint32_t kMinLength = 96;
    static constexpr uint32_t kWipe = 0x80000;

    ChatMessage(const ChatID& chat, uint32_t chatIndex, const ChatMessageInfo& record);
    ChatMessage(const ChatID& chat, uint32_t chatIndex, uint32_t extraCapacity);
    // Received: the header of a packet whose length is at least kMinLength.
    ChatMessage(FromHeader, const uint8_t* header);
    // Factory: checks the minimum length, then creates the packet from the header.
    static BasePacket* create(const uint8_t* header);

    uint64_t timestamp() const { return u64At(56); }
    void setTimestamp(uint64_t v) { setU64At(56, v); }
};

} // namespace UCP::PKT
