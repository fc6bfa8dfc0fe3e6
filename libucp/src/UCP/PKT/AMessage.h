#pragma once
// UCP::PKT::AMessage: base of the chat-message family (chat message, notification, conference
// invite, chat transaction, message user data): a key/value packet with an 80-byte fixed part
// that starts with the chat identifier (16) and the chat index (32).
#include "UCP/PKT/KVPacket.h"

namespace UCP::PKT {

class AMessage : public KVPacket {
public:
    static constexpr uint32_t kFixedSize = 80;

    AMessage(uint32_t type, const ChatID& chat, uint32_t chatIndex, uint32_t extraCapacity);
    AMessage(FromHeader, const uint8_t* header);

    ChatID chatID() const { return chatIDAt(16); }
    void setChatID(const ChatID& v) { setChatIDAt(16, v); }
    uint32_t chatIndex() const { return u32At(32); }
    void setChatIndex(uint32_t v) { setU32At(32, v); }
};

} // namespace UCP::PKT
