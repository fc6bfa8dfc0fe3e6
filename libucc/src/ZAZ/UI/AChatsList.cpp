#include "ZAZ/UI/AChatsList.h"

#include "ZAZ/UI/ChatCreateInfo.h"

namespace ZAZ::UI {

AChatsList::AChatsList(NetClient* client, uint64_t ownerUid) : BaseChatsList(client), m_ownerUid(ownerUid) {}

AChatsList::~AChatsList() = default;

void AChatsList::placeChat(AChat* chat, bool notify)
{
    BaseChatsList::placeChat(chat, notify);
}

void AChatsList::reposition(AChat* chat)
{
    BaseChatsList::reposition(chat);
}

AChat* AChatsList::privateChat(uint64_t peerUid)
{
    return needChat(ZAZ::UserChatID(ZAZ::ChatID::privateChat(m_ownerUid, peerUid), m_ownerUid), false);
}

AChat* AChatsList::startGroupChat(const ChatCreateInfo&)
{
    return nullptr;
}

AChat* AChatsList::assistantChat()
{
    return m_assistant;
}

void AChatsList::updateNumberChangedMessages() {}

} // namespace ZAZ::UI
