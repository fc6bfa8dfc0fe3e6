#pragma once
// ZAZ::ChatManagerImpl: the open chats of one session by UserChatID; the map holds one reference
// of each chat. Every lookup and change takes the mutex, and lookups hand out counted references,
// so a chat found on the network loop stays alive while it is used there.
#include "RefObj.h"
#include "ZAZ/ChatID.h"

#include <cstdint>
#include <map>
#include <mutex>

namespace ZAZ {

class BaseChatImpl;
class ClientImpl;
class GroupChatImpl;
class PrivateChatImpl;

class ChatManagerImpl {
public:
    // The client is not counted: it owns the manager.
    explicit ChatManagerImpl(ClientImpl* client);
    ChatManagerImpl(const ChatManagerImpl&) = delete;
    ChatManagerImpl& operator=(const ChatManagerImpl&) = delete;
    virtual ~ChatManagerImpl();

    RefObj::Ptr<BaseChatImpl> getChat(const UserChatID& key) const;
    RefObj::Ptr<BaseChatImpl> findChat(const UserChatID& key) const;
    // The chat when it is a room, else null.
    RefObj::Ptr<GroupChatImpl> findGroupChat(const UserChatID& key) const;
    // The registered chat of that class (null when one of the other class is registered), else a
    // new one with these values. The chat index of an existing chat is kept.
    RefObj::Ptr<PrivateChatImpl> needPrivateChat(const UserChatID& key, uint32_t channelIndex, uint32_t chatIndex);
    RefObj::Ptr<GroupChatImpl> needGroupChat(const UserChatID& key, uint32_t channelIndex, uint32_t chatIndex);
    // Closes and drops the chat of the key.
    void removeChat(const UserChatID& key);
    // Closes and drops every chat.
    void closeAll();
    // The session's own user left the room: closes and drops it (logged when not registered).
    void onLeaveFromGroupChat(BaseChatImpl* chat);

    size_t size() const;

private:
    ClientImpl* m_client;
    std::map<UserChatID, RefObj::Ptr<BaseChatImpl>> m_chats;
    mutable std::mutex m_lock;
};

} // namespace ZAZ
