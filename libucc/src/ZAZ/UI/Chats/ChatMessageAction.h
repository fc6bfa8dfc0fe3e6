#pragma once
// ZAZ::UI::ChatMessageAction: an action that sends a message; the messages manager changes a
// message with an active action through these operations.
#include "ZAZ/UI/Chats/ChatAction.h"
#include "ZAZ/UI/Chats/MessageMentions.h"

#include <cstdint>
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

protected:
    // The chats list raises the chat's last-activity time to the server's stamp.
    static void touchChat(AChat& chat, uint64_t ts);
    // An approved message changed: the chat is told, the read mark recomputed when visible.
    static void showChange(AChat& chat, AMessage* message);
    // The message's fields, left alone when handed their own value.
    static void writeMeta(AMessage& message, const std::string& meta);
    static void writeText(AMessage& message, const std::string& text);
};

} // namespace ZAZ::UI
