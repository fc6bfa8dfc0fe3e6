#pragma once
// ZAZ::UI::MessageInfo: what a chat's or a search's message factory takes: a received protocol
// message, an outgoing message of the UI, or a notice the client makes itself.
#include "RefObj.h"
#include "ZAZ/ChatID.h"
#include "ZAZ/UI/Chats/MessageMentions.h"

#include <cstdint>
#include <string>

namespace ZAZ {
class ChatMessage;
}

namespace ZAZ::UI {

class AChat;
class AMessage;
class SendMessageRequest;

class MessageInfo {
public:
    MessageInfo(AChat* chat, uint32_t type, uint32_t flags, uint64_t ts);

    AChat* chat;
    uint32_t type;
    uint32_t flags;
    uint64_t ts;
    // Type 3 with a time stamp: the received message.
    const ZAZ::ChatMessage* message = nullptr;
    // Type 3 without a time stamp: the outgoing message.
    SendMessageRequest* request = nullptr;
    uint64_t sender = 0;
    uint64_t peer = 0;
    std::string peerGuestId;
    std::string peerName;
    std::string appMeta;
    MessageMentions mentions;
    // Join: inviter, joined, removed; leave: removed, acting; history shared: sharing user, receiver.
    uint64_t userOne = 0;
    uint64_t userTwo = 0;
    uint64_t userThree = 0;
    // End of call: the conference-call record message.
    AMessage* callRecord = nullptr;
    // Local notices: the texts given directly.
    std::string text;
    std::string userData;
    uint64_t editTS = 0;
};

} // namespace ZAZ::UI
