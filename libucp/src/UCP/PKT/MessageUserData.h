#pragma once
// UCP::PKT::MessageUserData (type 28): user data of a message (entry 17) at the message time stamp (offset 56).
#include "UCP/PKT/AMessage.h"

#include <string>

namespace UCP::PKT {

class MessageUserData : public AMessage {
public:
    static constexpr uint32_t kType = 28;
    static constexpr uint32_t kMinLength = 96;

    MessageUserData(const ChatID& chat, uint32_t chatIndex, Utils::StrSlice text);
    // Received: the header of a packet whose length is at least kMinLength.
    MessageUserData(FromHeader, const uint8_t* header);
    // Factory: checks the minimum length, then creates the packet from the header.
    static BasePacket* create(const uint8_t* header);

    uint64_t timestamp() const { return u64At(56); }
    void setTimestamp(uint64_t v) { setU64At(56, v); }

    // Entry 17; other ids are logged and skipped.
    [[nodiscard]] std::string read() const;
};

} // namespace UCP::PKT
