#pragma once
// ZAZ::ChatMessage: a chat message, received (live or from history) or to be sent. The further
// texts and lists are carried between the server and the chat features unchanged.
#include "ZAZ/BaseMessage.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace ZAZ {

class ChatMessage : public BaseMessage {
public:
    using Record16 = std::array<uint8_t, 16>;

    // A received message: the common fields, then the rest of the packet's record; history and
    // wiped from the header, the history-load flag and cookie from the request that brought it.
    void read(const UCP::PKT::AMessage& packet, const UCP::ChatMessageInfo& info, uint64_t channelUser,
              uint32_t requestCookie, bool fromHistoryLoad);
    // The packet record of a message to be sent (texts four to six and the first list stay out).
    void toInfo(UCP::ChatMessageInfo& info) const;

    std::string textTwo;     // 57
    std::string peerTextOne; // 33 when own, else 31
    std::string peerTextTwo; // 34 when own, else 32
    std::string textThree;   // 16
    std::string textFour;    // 17
    std::string appMeta;     // 64, JSON
    std::string textFive;    // 69
    std::string textSix;     // 70
    uint64_t secondTimeStamp = 0;
    std::vector<Record16> thirdList; // 105
    bool history = false;
    bool historyLoad = false;
    bool wiped = false;
    uint32_t cookie = 0;
};

} // namespace ZAZ
