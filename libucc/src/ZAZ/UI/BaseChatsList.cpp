#include "ZAZ/UI/BaseChatsList.h"

#include "ZAZ/UI/AChatInfo.h"
#include "ZAZ/UI/APersona.h"
#include "ZAZ/UI/NetClient.h"
#include "ZAZ/UI/UCPChatInfo.h"

namespace ZAZ::UI {

BaseChatsList::BaseChatsList(NetClient* client, uint32_t listType) : m_client(client), m_listType(listType) {}

BaseChatsList::~BaseChatsList() = default;

void BaseChatsList::placeChat(AChat*, bool) {}

AChatInfo* BaseChatsList::createChatInfo(const ZAZ::ChatID& chat, uint32_t chatType)
{
    const uint64_t owner = m_owner ? m_owner->uid() : 0;
    return chatType == 0 ? new UCPChatInfo(ZAZ::UserChatID(chat, owner))
                         : new UCPChatInfo(ZAZ::UserChatID(chat, owner), chatType);
}

AChat* BaseChatsList::createChat(AChatInfo* info)
{
    return new AChat(info, m_owner);
}

void BaseChatsList::onChatMoved(AChat*, int32_t) {}
void BaseChatsList::onOrderChanged() {}
void BaseChatsList::onRecentLoaded(uint32_t) {}
void BaseChatsList::onRecentFailed(uint32_t, const std::string&) {}
void BaseChatsList::reposition(AChat*) {}

AChat* BaseChatsList::needChat(const ZAZ::UserChatID& chat, bool)
{
    AChat::Ptr& slot = m_chats[chat];
    if (!slot) {
        auto info = RefObj::Ptr<AChatInfo>::adopt(new UCPChatInfo(chat));
        slot = AChat::Ptr::adopt(createChat(info.get()));
    }
    return slot.get();
}

AChat* BaseChatsList::chatWithId(const std::string&, bool)
{
    return nullptr;
}

AChat* BaseChatsList::findChat(const ZAZ::UserChatID& chat) const
{
    auto it = m_chats.find(chat);
    return it == m_chats.end() ? nullptr : it->second.get();
}

AChat* BaseChatsList::findByUUID(const std::string& uuid) const
{
    auto it = m_byUUID.find(uuid);
    return it == m_byUUID.end() ? nullptr : it->second.get();
}

AChat* BaseChatsList::addChat(AChatInfo*)
{
    return nullptr;
}

void BaseChatsList::touchChat(AChat*, uint64_t) {}
void BaseChatsList::onChatStarted(AChat*) {}
void BaseChatsList::loadRecent(uint32_t) {}
void BaseChatsList::requestRecent() {}
void BaseChatsList::onClientDisconnected() {}
void BaseChatsList::onDropEvent(const ZAZ::UserChatID&, uint64_t) {}
void BaseChatsList::dropChat(AChat*) {}
void BaseChatsList::resort(bool) {}
void BaseChatsList::onRecentResult(ZAZ::ProgressStatus&) {}

bool BaseChatsList::chatBefore(const AChat&, const AChat&)
{
    return false;
}

uint64_t BaseChatsList::topActivityTime() const
{
    return 0;
}

void BaseChatsList::insertOrdered(AChat*, bool) {}
void BaseChatsList::unlinkChat(AChat*) {}

} // namespace ZAZ::UI
