#pragma once
// ZAZ::UI::BaseChatsList: the chats of a persona (or the conference chats of a client) by chat id.
// This base makes and keeps plain chats; the lists' sorting and loading are filled in by the chats
// stage. Counted; the UI thread.
#include "RefObj.h"
#include "ZAZ/ChatID.h"
#include "ZAZ/UI/AChat.h"

#include <cstdint>
#include <map>

namespace ZAZ::UI {

class NetClient;

class BaseChatsList : public RefObj {
public:
    using Ptr = RefObj::Ptr<BaseChatsList>;

    explicit BaseChatsList(NetClient* client) : m_client(client) {}

    // The chat of that id, created when missing (marked on demand with onDemand).
    virtual AChat* needChat(const ZAZ::UserChatID& chat, bool onDemand);
    AChat* findChat(const ZAZ::UserChatID& chat) const;
    virtual AChat* createChat(const ZAZ::UserChatID& chat) { return new AChat(chat); }
    size_t size() const noexcept { return m_chats.size(); }
    // The service dropped the chat at that version; filled in by the chats stage.
    virtual void onDropEvent(const ZAZ::UserChatID& /*chat*/, uint64_t /*version*/) {}
    // Re-sends a pending recent-chats request and resynchronises every chat; empty in the base.
    virtual void requestRecent() {}
    virtual void onClientDisconnected() {}

protected:
    NetClient* m_client;
    std::map<ZAZ::UserChatID, AChat::Ptr> m_chats;
};

} // namespace ZAZ::UI
