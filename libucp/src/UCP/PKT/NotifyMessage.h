#pragma once
// UCP::PKT::NotifyMessage (type 19): a chat notification: entry 15 text; read back as a chat message record.
#include "UCP/PKT/AMessage.h"

namespace UCP::PKT {

class NotifyMessage : public AMessage {
public:
    static constexpr uint32_t kType = 19;
    static constexpr uint32_t kMinLength = 96;

    NotifyMessage(const ChatID& chat, uint32_t chatIndex, Utils::StrSlice text);
    // Received: the header of a packet whose length is at least kMinLength.
    NotifyMessage(FromHeader, const uint8_t* header);
    // Factory: checks the minimum length, then creates the packet from the header.
    static BasePacket* create(const uint8_t* header);

    uint64_t dataValue() const { return u64At(40); }
    void setDataValue(uint64_t v) { setU64At(40, v); }
};

} // namespace UCP::PKT
