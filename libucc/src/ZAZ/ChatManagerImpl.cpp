/*
 * Keeps the chats of a session in a map guarded by one mutex. The two need methods search and
 * insert under a single hold of the lock, so two threads cannot create two chats for one key. The
 * methods that drop chats move the reference out of the map first and release it only after
 * unlocking, because the last release may run destructors that reach far beyond the chat.
 */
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
    return it == m_chats.end() ? RefObj::Ptr<BaseChatImpl>() : it->second;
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
    // A private chat under this key fails the cast and gives null, the same answer as for an
    // unknown key.
    return RefObj::Ptr<GroupChatImpl>(dynamic_cast<GroupChatImpl*>(it->second.get()));
}

RefObj::Ptr<PrivateChatImpl> ChatManagerImpl::needPrivateChat(const UserChatID& key, uint32_t channelIndex,
                                                              uint32_t chatIndex)
{
    std::lock_guard<std::mutex> guard(m_lock);
    auto it = m_chats.find(key);
    if (it != m_chats.end()) return RefObj::Ptr<PrivateChatImpl>(dynamic_cast<PrivateChatImpl*>(it->second.get()));
    auto chat = makeRef<PrivateChatImpl>(key, channelIndex, chatIndex, m_client);
    // The map gets its own counted reference, so the returned one stays valid even if the chat is
    // removed right afterwards.
    m_chats.emplace(key, chat);
    return chat;
}

RefObj::Ptr<GroupChatImpl> ChatManagerImpl::needGroupChat(const UserChatID& key, uint32_t channelIndex,
                                                          uint32_t chatIndex)
{
    std::lock_guard<std::mutex> guard(m_lock);
    auto it = m_chats.find(key);
    if (it != m_chats.end()) return RefObj::Ptr<GroupChatImpl>(dynamic_cast<GroupChatImpl*>(it->second.get()));
    auto chat = makeRef<GroupChatImpl>(key, channelIndex, chatIndex, m_client);
    m_chats.emplace(key, chat);
    return chat;
}

void ChatManagerImpl::removeChat(const UserChatID& key)
{
    // Declared outside the inner block so that it outlives the lock guard.
    RefObj::Ptr<BaseChatImpl> chat;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        auto it = m_chats.find(key);
        if (it == m_chats.end()) return;
        chat = std::move(it->second);
        // close() runs while the mutex is held. The mutex is not recursive, so close() must not
        // call back into this manager on the same thread.
        chat->close();
        m_chats.erase(it);
    }
    // Released outside the lock: the last reference may destroy the client.
}

void ChatManagerImpl::closeAll()
{
    std::vector<RefObj::Ptr<BaseChatImpl>> chats;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        chats.reserve(m_chats.size());
        for (auto& [key, chat] : m_chats) {
            chat->close();
            // The move leaves a null pointer in the map entry. No lookup can see it, because the
            // map is cleared before the lock is released.
            chats.push_back(std::move(chat));
        }
        m_chats.clear();
    }
    // Released outside the lock, in key order.
    for (RefObj::Ptr<BaseChatImpl>& chat : chats) chat = nullptr;
}

// Matches by object as well as by key: if another chat object is registered under the same key, it
// stays in the map and the call is logged as not found.
void ChatManagerImpl::onLeaveFromGroupChat(BaseChatImpl* chat)
{
    RefObj::Ptr<BaseChatImpl> erased;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        auto it = m_chats.find(chat->key());
        // Only erased, not closed: a handle that still holds the room keeps its chat index.
        if (it != m_chats.end() && it->second == chat) {
            erased = std::move(it->second);
            m_chats.erase(it);
        }
    }
    if (erased) return;
    LOG_PNC("ZAZ::ChatManagerImpl::onLeaveFromGroupChat(%p) chat " ZAZ_CHAT_FMT " not found", static_cast<void*>(chat),
            ZAZ_CHAT_ARGS(chat->key()));
}

size_t ChatManagerImpl::size() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_chats.size();
}

} // namespace ZAZ
