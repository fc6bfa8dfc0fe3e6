#pragma once
// ZAZ::UI::EditMessageRequest: a message with its new text, mentions and app meta; made from the
// message's current values.
#include "RefObj.h"
#include "ZAZ/UI/Chats/MessageMentions.h"

#include <string>

namespace ZAZ::UI {

class AMessage;

class EditMessageRequest {
public:
    explicit EditMessageRequest(AMessage* message);
    ~EditMessageRequest();

    RefObj::Ptr<AMessage> message;
    std::string text;
    MessageMentions mentions;
    std::string appMeta;
};

} // namespace ZAZ::UI
