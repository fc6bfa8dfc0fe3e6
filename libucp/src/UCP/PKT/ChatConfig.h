#pragma once
// UCP::PKT::ChatConfig (type 30): chat configuration: mode (bits 0-1) and value.
#include "UCP/PKT/KVPacket.h"

namespace UCP::PKT {

class ChatConfig : public KVPacket {
public:
    static constexpr uint32_t kType = 30;
    static constexpr uint32_t kFixedSize = 48;
    static constexpr uint32_t kMinLength = 64;

    ChatConfig(const ChatID& chat, uint32_t chatIndex, uint32_t extraCapacity);
    // Received: the header of a packet whose length is at least kMinLength.
    ChatConfig(FromHeader, const uint8_t* header);
    // Factory: checks the minimum length, then creates the packet from the header.
    static BasePacket* create(const uint8_t* header);

    ChatID chatID() const { return chatIDAt(16); }
    void setChatID(const ChatID& v) { setChatIDAt(16, v); }
    uint32_t chatIndex() const { return u32At(32); }
    void setChatIndex(uint32_t v) { setU32At(32, v); }
    uint32_t mode() const { return u32At(40); }
    void setMode(uint32_t v) { setU32At(40, v); }
    uint32_t configValue() const { return u32At(44); }
    void setConfigValue(uint32_t v) { setU32At(44, v); }
};

} // namespace UCP::PKT
