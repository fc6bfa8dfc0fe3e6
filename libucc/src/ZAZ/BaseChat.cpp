#include "ZAZ/BaseChat.h"

#include "UCP/PKT/CnfSubscription.h"
#include "UCP/PKT/MessageReadStatus.h"
#include "UCP/PKT/NotifyMessage.h"
#include "UCP/PKT/SessionAttr.h"
#include "ZAZ/BaseChatImpl.h"
#include "ZAZ/ClientImpl.h"
#include "ZAZ/GroupChat.h"
#include "ZAZ/GroupChatImpl.h"

namespace ZAZ {

namespace {

// Hands a chat packet to the session without request; the channel is already in the header.
void post(BaseChatImpl& chat, UCP::PKT::BasePacket* packet)
{
    packet->orChannel(chat.channelIndex() & 0xFF);
    chat.client()->sendRequest(packet, 0);
}

} // namespace

BaseChat::BaseChat(BaseChatImpl* chat) : m_chat(chat) {}

BaseChat::~BaseChat() = default;

uint32_t BaseChat::chatIndex() const
{
    return m_chat->chatIndex();
}

UserChatID BaseChat::chatKey() const
{
    return m_chat->key();
}

void BaseChat::joinCall(uint64_t callId)
{
    post(*m_chat, new UCP::PKT::CnfSubscription(m_chat->key().chatId, m_chat->chatIndex(), callId, 1));
}

void BaseChat::leaveCall(uint64_t callId)
{
    post(*m_chat, new UCP::PKT::CnfSubscription(m_chat->key().chatId, m_chat->chatIndex(), callId, 0));
}

void BaseChat::sendNotification(const std::string& text, bool flag, uint64_t data)
{
    auto* p = new UCP::PKT::NotifyMessage(m_chat->key().chatId, m_chat->chatIndex(), text);
    p->setDataValue(data);
    if (flag) p->addFlags(0x80000);
    post(*m_chat, p);
}

void BaseChat::sendReadStatus(uint64_t timeStamp)
{
    post(*m_chat, new UCP::PKT::MessageReadStatus(m_chat->key().chatId, m_chat->chatIndex(), timeStamp));
}

void BaseChat::sendSessionAttr(const std::string& text)
{
    auto* p = new UCP::PKT::SessionAttr(text);
    m_chat->setSessionAttr(text);
    m_chat->client()->sendRequest(p, 0);
}

uint32_t BaseChat::sendMessage(const ChatMessage& message)
{
    return m_chat->sendMessage(message);
}

uint32_t BaseChat::sendTransaction(uint64_t value, const ChatMessage& first, const ChatMessage& second, bool flag)
{
    return m_chat->sendTransaction(value, first, second, flag);
}

uint32_t BaseChat::wipeMessage(uint64_t timeStamp)
{
    return m_chat->wipeMessage(timeStamp);
}

uint32_t BaseChat::sendConfInvite(const ConfInvite& invite)
{
    return m_chat->sendConfInvite(invite);
}

uint32_t BaseChat::sendMessageUserData(uint64_t timeStamp, const std::string& text)
{
    return m_chat->sendMessageUserData(timeStamp, text);
}

GroupChat::GroupChat(GroupChatImpl* chat) : BaseChat(chat) {}

GroupChatImpl* GroupChat::room() const
{
    return static_cast<GroupChatImpl*>(m_chat.get());
}

uint32_t GroupChat::join(uint64_t user)
{
    return room()->join(user);
}

uint32_t GroupChat::kick(uint64_t user)
{
    return room()->kick(user);
}

uint32_t GroupChat::leave()
{
    return room()->leave();
}

uint32_t GroupChat::setSubject(const std::string& subject, const std::optional<std::string>& info)
{
    return room()->setSubject(subject, info);
}

uint32_t GroupChat::shareHistory(uint64_t user)
{
    return room()->shareHistory(user);
}

} // namespace ZAZ
