#include "ZAZ/UI/BaseChatsList.h"

namespace ZAZ::UI {

AChat* BaseChatsList::needChat(const ZAZ::UserChatID& chat, bool)
{
    AChat::Ptr& slot = m_chats[chat];
    if (!slot) slot = AChat::Ptr::adopt(createChat(chat));
    return slot.get();
}

AChat* BaseChatsList::findChat(const ZAZ::UserChatID& chat) const
{
    auto it = m_chats.find(chat);
    return it == m_chats.end() ? nullptr : it->second.get();
}

} // namespace ZAZ::UI
