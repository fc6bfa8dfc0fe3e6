#pragma once
// ZAZ::UI::ChatMessageAction: an action that sends a message; the messages manager changes a
// message with an active action through these operations.
#include "ZAZ/UI/ChatAction.h"
#include "ZAZ/UI/MessageMentions.h"

#include <string>

namespace ZAZ::UI {

class ChatMessageAction : public ChatAction {
public:
    using ChatAction::ChatAction;

    virtual void setText(const std::string& text) = 0;
    virtual void setMeta(const std::string& meta) = 0;
    virtual void setAppMeta(const std::string& appMeta) = 0;
    virtual void setAltText(const std::string& altText) = 0;
    virtual void setMentions(const MessageMentions& mentions) = 0;
};

} // namespace ZAZ::UI
