#pragma once
// ZAZ::BaseMessage: what chat messages and notifications share: the chat, the sender, the peer
// value, the text and the time stamp. Built on the network thread from a received packet and
// immutable once handed to the listener; by a sender, filled before it is sent.
#include "RefObj.h"
#include "ZAZ/ChatID.h"

#include <cstdint>
#include <string>
#include <vector>

namespace UCP {
struct ChatMessageInfo;
namespace PKT {
class AMessage;
}
} // namespace UCP

namespace ZAZ {

class BaseMessage : public RefObj {
public:
    // One 12-byte item (u32, u64) of entry 58, stored as (u64, u32).
    struct Item {
        uint64_t value = 0;
        uint32_t number = 0;
        friend bool operator==(const Item&, const Item&) = default;
    };

    // The common fields of a received message: key from the packet's chat and channel user,
    // sender and its marks, peer value, text (entry 15) and time stamp.
    void readBase(const UCP::PKT::AMessage& packet, const UCP::ChatMessageInfo& info, uint64_t channelUser);

    UserChatID key;
    uint64_t senderId = 0;
    bool senderMarked = false;
    uint64_t peerValue = 0;
    bool hasPeer = false;
    // A sender sets n to send entry 68 as 1 << n.
    int32_t bitIndex = -1;
    bool own = false;
    std::string text;
    uint64_t timeStamp = 0;
    std::vector<Item> firstList;
};

} // namespace ZAZ
