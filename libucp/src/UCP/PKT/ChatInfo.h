#pragma once
// UCP::PKT::ChatInfo (type 33): chat info value: 1 activate, 2 deactivate, 3 touch.
#include "UCP/PKT/KVPacket.h"

namespace UCP::PKT {

class ChatInfo : public KVPacket {
public:
    static constexpr uint32_t kType = 33;
    static constexpr uint32_t kFixedSize = 32;
    static constexpr uint32_t kMinLength = 48;

    ChatInfo(const ChatID& chat, uint32_t extraCapacity);
    // Received: the header of a packet whose length is at least kMinLength.
    ChatInfo(FromHeader, const uint8_t* header);
    // Factory: checks the minimum length, then creates the packet from the header.
    static BasePacket* create(const uint8_t* header);

    ChatID chatID() const { return chatIDAt(16); }
    void setChatID(const ChatID& v) { setChatIDAt(16, v); }
    uint16_t infoType() const { return u16At(32); }
    void setInfoType(uint16_t v) { setU16At(32, v); }
    uint32_t infoValue() const { return u32At(32); }
    void setInfoValue(uint32_t v) { setU32At(32, v); }
};

} // namespace UCP::PKT
