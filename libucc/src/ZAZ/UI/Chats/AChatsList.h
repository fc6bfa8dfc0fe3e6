#pragma once
// ZAZ::UI::AChatsList: the chats list of one persona, with its private chats by peer, the group
// chats it starts and the assistant chat.
#include "ZAZ/UI/Chats/BaseChatsList.h"

#include <cstdint>

namespace ZAZ::UI {

struct ChatCreateInfo;

class AChatsList : public BaseChatsList {
public:
    AChatsList(NetClient* client, uint64_t ownerUid);
    ~AChatsList() override;

    void placeChat(AChat* chat, bool notify) override;
    void reposition(AChat* chat) override;

    // The private chat with the peer, created when missing.
    AChat* privateChat(uint64_t peerUid);
    AChat* startGroupChat(const ChatCreateInfo& info);
    // The private chat with user 0 when the network client has the assistant flag; made on demand.
    AChat* assistantChat();
    // Every text-message chat of the order updates its number-changed message.
    void updateNumberChangedMessages();
    // The own ViP number changed.
    virtual void onMyViPChanged() { updateNumberChangedMessages(); }

protected:
    bool hasAssistantFlag() const;
    AChat* m_assistant = nullptr;
};

} // namespace ZAZ::UI
