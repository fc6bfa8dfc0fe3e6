#pragma once
// ZAZ::UI::AChatsList: the chats list of one persona, with its private chats by peer.
#include "ZAZ/UI/BaseChatsList.h"

#include <cstdint>

namespace ZAZ::UI {

class AChatsList : public BaseChatsList {
public:
    AChatsList(NetClient* client, uint64_t ownerUid) : BaseChatsList(client), m_ownerUid(ownerUid) {}

    // The private chat with the peer, created when missing.
    AChat* privateChat(uint64_t peerUid)
    {
        return needChat(ZAZ::UserChatID(ZAZ::ChatID::privateChat(m_ownerUid, peerUid), m_ownerUid), false);
    }
    uint64_t ownerUid() const noexcept { return m_ownerUid; }
    // The own ViP number changed: the private chats are examined again; empty in the base.
    virtual void onMyViPChanged() {}

protected:
    uint64_t m_ownerUid;
};

} // namespace ZAZ::UI
