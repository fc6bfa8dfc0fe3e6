#include "ZAZ/ChatManagerImpl.h"

#include "Log/Log.h"
#include "ZAZ/GroupChatImpl.h"
#include "ZAZ/PrivateChatImpl.h"

#include <vector>

namespace ZAZ {

ChatManagerImpl::ChatManagerImpl(ClientImpl* client) : m_client(client) {}

ChatManagerImpl::~ChatManagerImpl()
{
    closeAll();
}

RefObj::Ptr<BaseChatImpl> ChatManagerImpl::getChat(const UserChatID& key) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    auto it = m_chats.find(key);
    return it == m_chats.end() ? RefObj::Ptr<BaseChatImpl>() : RefObj::Ptr<BaseChatImpl>(it->second);
}

RefObj::Ptr<BaseChatImpl> ChatManagerImpl::findChat(const UserChatID& key) const
{
    return getChat(key);
}

RefObj::Ptr<GroupChatImpl> ChatManagerImpl::findGroupChat(const UserChatID& key) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    auto it = m_chats.find(key);
    if (it == m_chats.end()) return {};
    return RefObj::Ptr<GroupChatImpl>(dynamic_cast<GroupChatImpl*>(it->second));
}

RefObj::Ptr<PrivateChatImpl> ChatManagerImpl::needPrivateChat(const UserChatID& key, uint32_t channelIndex,
                                                               uint32_t chatIndex)
{
    std::lock_guard<std::mutex> guard(m_lock);
    auto it = m_chats.find(key);
    if (it != m_chats.end()) return RefObj::Ptr<PrivateChatImpl>(dynamic_cast<PrivateChatImpl*>(it->second));
    auto* chat = new PrivateChatImpl(key, channelIndex, chatIndex, m_client);
    m_chats.emplace(key, chat);
    return RefObj::Ptr<PrivateChatImpl>(chat);
}

RefObj::Ptr<GroupChatImpl> ChatManagerImpl::needGroupChat(const UserChatID& key, uint32_t channelIndex,
                                                           uint32_t chatIndex)
{
    std::lock_guard<std::mutex> guard(m_lock);
    auto it = m_chats.find(key);
    if (it != m_chats.end()) return RefObj::Ptr<GroupChatImpl>(dynamic_cast<GroupChatImpl*>(it->second));
    auto* chat = new GroupChatImpl(key, channelIndex, chatIndex, m_client);
    m_chats.emplace(key, chat);
    return RefObj::Ptr<GroupChatImpl>(chat);
}

void ChatManagerImpl::removeChat(const UserChatID& key)
{
    BaseChatImpl* chat = nullptr;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        auto it = m_chats.find(key);
        if (it == m_chats.end()) return;
        chat = it->second;
        chat->close();
        m_chats.erase(it);
    }
    // Released outside the lock: the last reference may destroy the client.
    chat->release();
}

void ChatManagerImpl::closeAll()
{
    std::vector<BaseChatImpl*> chats;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        chats.reserve(m_chats.size());
        for (auto& [key, chat] : m_chats) {
            chat->close();
            chats.push_back(chat);
        }
        m_chats.clear();
    }
    for (BaseChatImpl* chat : chats) chat->release();
}

void ChatManagerImpl::onLeaveFromGroupChat(BaseChatImpl* chat)
{
    BaseChatImpl* erased = nullptr;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        auto it = m_chats.find(chat->key());
        if (it != m_chats.end() && it->second == chat) {
            erased = it->second;
            erased->close();
            m_chats.erase(it);
        }
    }
    if (erased) {
        erased->release();
        return;
    }
    LOG_PNC("ZAZ::ChatManagerImpl::onLeaveFromGroupChat(%p) chat " ZAZ_CHAT_FMT " not found",
            static_cast<void*>(chat), ZAZ_CHAT_ARGS(chat->key()));
}

size_t ChatManagerImpl::size() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_chats.size();
}

} // namespace ZAZ
