#include "ZAZ/UI/Chats/AChatsList.h"

#include "Log/Log.h"
#include "ZAZ/UI/Chats/AChatInfo.h"
#include "ZAZ/UI/Chats/ChatCreateInfo.h"
#include "ZAZ/UI/Session/NetClient.h"

#include <vector>

namespace ZAZ::UI {

namespace {

// Lifts a new chat above every unpinned one.
constexpr uint64_t kNewChatLift = 4660;

} // namespace

AChatsList::AChatsList(NetClient* client, uint64_t ownerUid) : BaseChatsList(client, 0, ownerUid) {}

AChatsList::~AChatsList() = default;

bool AChatsList::hasAssistantFlag() const
{
    return m_client && (m_client->flags() & NetClient::kAssistantChat) != 0;
}

void AChatsList::placeChat(AChat* chat, bool notify)
{
    if (chat && !m_assistant && hasAssistantFlag() && chat->isPrivate() && chat->peerUID() == 0) {
        LOG_DBG("ZAZ::UI::AChatsList[%p] assign assistant chat to %p", static_cast<void*>(this),
                static_cast<void*>(chat));
        m_assistant = chat;
        return;
    }
    BaseChatsList::placeChat(chat, notify);
}

void AChatsList::reposition(AChat* chat)
{
    if (chat && chat == m_assistant) return;
    BaseChatsList::reposition(chat);
}

AChat* AChatsList::privateChat(uint64_t peerUid)
{
    const ZAZ::UserChatID key(ZAZ::ChatID::privateChat(ownerUid(), peerUid), ownerUid());
    if (AChat* chat = findChat(key)) return chat;
    auto info = RefObj::Ptr<AChatInfo>::adopt(createChatInfo(key.chatId, 0));
    info->touch(topActivityTime() + kNewChatLift, false, nullptr);
    info->creationFlags = AChat::LocalCreated;
    return addChat(info.get());
}

AChat* AChatsList::startGroupChat(const ChatCreateInfo& record)
{
    const uint32_t type =
        record.chatType > 0 ? static_cast<uint32_t>(record.chatType) : static_cast<uint32_t>(ZAZ::ChatID::Group);
    auto info = RefObj::Ptr<AChatInfo>::adopt(createChatInfo(ZAZ::ChatID(), type));
    info->subType = record.infoValue;
    info->creationFlags = AChat::LocalCreated;
    if (m_client) m_client->newUUID(info->data.uuid);
    info->data.title = record.title.empty() ? record.profile.title : record.title;
    info->data.description = record.profile.description;
    info->data.appMeta = record.profile.buildAppMeta();
    for (uint64_t uid : record.memberIds) info->data.members[uid];
    info->data.members[ownerUid()];
    info->touch(topActivityTime() + kNewChatLift, false, nullptr);
    AChat* chat = addChat(info.get());
    if (!chat) return nullptr;
    if (record.basePrivateChat && !record.basePrivateChat->chatId().chatId.isZero()) {
        const ZAZ::ChatID& base = record.basePrivateChat->chatId().chatId;
        chat->setBasePeer(base.first == ownerUid() ? base.second : base.first);
    }
    if (AChatInfo* own = chat->chatInfo()) own->data.globalFlags = record.createFlags;
    if (ownerReady()) chat->startChat();
    return chat;
}

AChat* AChatsList::assistantChat()
{
    if (m_assistant) return m_assistant;
    if (!hasAssistantFlag()) {
        LOG_PNC("ZAZ::UI:: try get assistant chat without assistant chat flag");
        return nullptr;
    }
    privateChat(0); // placeChat remembers it
    return m_assistant;
}

void AChatsList::updateNumberChangedMessages()
{
    std::vector<AChat::Ptr> chats;
    for (AChat* c = m_head; c; c = c->orderNext)
        if (c->isTextChat()) chats.emplace_back(c);
    for (auto& chat : chats) chat->updateNumberChangedMessage();
}

} // namespace ZAZ::UI
