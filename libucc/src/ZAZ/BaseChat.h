#pragma once
// ZAZ::BaseChat: a caller's handle of one chat of the session; holds one reference of the chat
// object, so the chat stays usable (with the closed index) after the session dropped it.
// Thread: any; the sends are posted to the session's network loop.
#include "RefObj.h"
#include "ZAZ/ChatID.h"

#include <cstdint>
#include <string>

namespace ZAZ {

class BaseChatImpl;
class ChatMessage;
class ConfInvite;

class BaseChat {
public:
    explicit BaseChat(BaseChatImpl* chat);
    BaseChat(const BaseChat&) = delete;
    BaseChat& operator=(const BaseChat&) = delete;
    virtual ~BaseChat();

    uint32_t chatIndex() const;
    UserChatID chatKey() const;

    // Packets without request.
    void joinCall(uint64_t callId);
    void leaveCall(uint64_t callId);
    void sendNotification(const std::string& text, bool flag, uint64_t data);
    void sendReadStatus(uint64_t timeStamp);
    // Sent on channel 0; the text is kept for the chat's later messages.
    void sendSessionAttr(const std::string& text);

    // Requests; each returns its cookie.
    uint32_t sendMessage(const ChatMessage& message);
    uint32_t sendTransaction(uint64_t value, const ChatMessage& first, const ChatMessage& second, bool flag);
    uint32_t wipeMessage(uint64_t timeStamp);
    uint32_t sendConfInvite(const ConfInvite& invite);
    uint32_t sendMessageUserData(uint64_t timeStamp, const std::string& text);

    BaseChatImpl* impl() const noexcept { return m_chat.get(); }

protected:
    RefObj::Ptr<BaseChatImpl> m_chat;
};

} // namespace ZAZ
