#pragma once
// UCP::PKT::ChatTransaction (type 22): a message with a second message record behind a closing key 0. Flag
// 0x40000: the transaction flag.
#include "UCP/ChatMessageInfo.h"
#include "UCP/PKT/AMessage.h"

namespace UCP::PKT {

class ChatTransaction : public AMessage {
public:
    static constexpr uint32_t kType = 22;
    static constexpr uint32_t kMinLength = 96;
    static constexpr uint32_t kTransactionFlag = 0x40000;

    ChatTransaction(const ChatID& chat, uint32_t chatIndex, const ChatMessageInfo& first,
                    const ChatMessageInfo& second);
    // Received: the header of a packet whose length is at least kMinLength.
    ChatTransaction(FromHeader, const uint8_t* header);
    // Factory: checks the minimum length, then creates the packet from the header.
    static BasePacket* create(const uint8_t* header);

    uint64_t timestamp() const { return u64At(56); }
    void setTimestamp(uint64_t v) { setU64At(56, v); }
};

} // namespace UCP::PKT
