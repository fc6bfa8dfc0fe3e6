// ZAZ::Client: the chat handles and the forwards of the chat requests to the client core.
#include "ASIO/EventLoop.h"
#include "ZAZ/BaseChatImpl.h"
#include "ZAZ/ChatManagerImpl.h"
#include "ZAZ/Client.h"
#include "ZAZ/ClientImpl.h"
#include "ZAZ/GroupChat.h"
#include "ZAZ/GroupChatImpl.h"
#include "ZAZ/PrivateChat.h"

namespace ZAZ {

std::unique_ptr<BaseChat> Client::getChat(const UserChatID& key)
{
    RefObj::Ptr<BaseChatImpl> chat = m_impl->chatManager().getChat(key);
    if (!chat) return nullptr;
    // By the object's class: a room handle over a private chat object would misuse it.
    if (auto* room = dynamic_cast<GroupChatImpl*>(chat.get())) return std::make_unique<GroupChat>(room);
    return std::make_unique<PrivateChat>(chat.get());
}

void Client::forgetChat(const UserChatID& key)
{
    RefObj::Ptr<ClientImpl> core(m_impl);
    m_impl->loop().post([core, key] { core->chatManager().removeChat(key); });
}

uint32_t Client::loadHistory(uint8_t channel, const UCP::ChatID& chatId, uint64_t fromStamp, uint32_t quantity,
                             int direction)
{
    return m_impl->loadHistory(channel, chatId, fromStamp, quantity, direction);
}

uint32_t Client::loadRecentChats(uint8_t channel, uint64_t fromStamp, uint32_t quantity, uint32_t chatType)
{
    return m_impl->loadRecentChats(channel, fromStamp, quantity, chatType);
}

uint32_t Client::syncHistory(uint8_t channel, uint64_t fromStamp, const UCP::ChatID& chatId)
{
    return m_impl->syncHistory(channel, fromStamp, chatId);
}

uint32_t Client::syncHistory(uint8_t channel, uint64_t fromStamp)
{
    return m_impl->syncHistory(channel, fromStamp, UCP::ChatID());
}

uint32_t Client::requestFlushTime()
{
    return m_impl->requestFlushTime();
}

uint32_t Client::dropChat(const UserChatID& key, uint64_t value, bool flag)
{
    return m_impl->dropChat(key, value, flag);
}

uint32_t Client::searchHistory(uint8_t channel, const UCP::ChatID& chatId, const std::string& text,
                               const std::string& extension, const std::string& kindFilter, uint64_t fromStamp,
                               uint32_t quantity)
{
    return m_impl->searchHistory(channel, chatId, text, extension, kindFilter, fromStamp, quantity);
}

uint32_t Client::loadChat(uint8_t channel, const UCP::ChatID& chatId, uint64_t historyPosition)
{
    return m_impl->loadChat(channel, chatId, historyPosition);
}

uint32_t Client::startRoom(uint8_t channel, const RoomStartParams& params)
{
    return m_impl->startRoom(channel, params);
}

uint32_t Client::sendUserData(uint32_t referenceId, uint64_t value, const uint8_t* data, uint32_t count)
{
    return m_impl->sendUserData(referenceId, value, data, count);
}

} // namespace ZAZ
