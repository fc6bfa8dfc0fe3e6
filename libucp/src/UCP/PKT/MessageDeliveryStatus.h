#pragma once
// UCP::PKT::MessageDeliveryStatus (type 34): delivery status of a chat: two time stamps, entries 69 and 70.
#include "UCP/PKT/KVPacket.h"

#include <string>

namespace UCP::PKT {

class MessageDeliveryStatus : public KVPacket {
public:
    static constexpr uint32_t kType = 34;
    static constexpr uint32_t kFixedSize = 40;
    static constexpr uint32_t kMinLength = 56;

    MessageDeliveryStatus(const ChatID& chat, uint32_t extraCapacity);
    // Received: the header of a packet whose length is at least kMinLength.
    MessageDeliveryStatus(FromHeader, const uint8_t* header);
    // Factory: checks the minimum length, then creates the packet from the header.
    static BasePacket* create(const uint8_t* header);

    ChatID chatID() const { return chatIDAt(16); }
    void setChatID(const ChatID& v) { setChatIDAt(16, v); }
    uint64_t timestampOne() const { return u64At(32); }
    void setTimestampOne(uint64_t v) { setU64At(32, v); }
    uint64_t timestampTwo() const { return u64At(40); }
    void setTimestampTwo(uint64_t v) { setU64At(40, v); }

    struct Texts {
        std::string five; // entry 69
        std::string six;  // entry 70
    };
    [[nodiscard]] Texts read() const;
};

} // namespace UCP::PKT
