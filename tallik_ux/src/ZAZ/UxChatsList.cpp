#include "TKD/Handle.h"
#include "ZAZ/UxChatsList.h"

#include "Log/Log.h"
#include "Log/Redact.h"
#include "ZAZ/UxChat.h"

namespace ZAZ {

UxChatsList::UxChatsList(UI::NetClient* client, uint64_t ownerUid) : AChatsList(client, ownerUid)
{
    m_sorted = true;
}

UxChatsList::~UxChatsList() = default;

void UxChatsList::setLink(const tkd_zaz_ChatsListLink& link) noexcept
{
    static_assert(sizeof(Link) == sizeof(tkd_zaz_ChatsListLink));
    m_link.assign(&link);
}

int32_t UxChatsList::chatWithIdText(const std::string& text)
{
    const ZAZ::ChatID id = ZAZ::ChatID::fromString(Utils::StrSlice(text.data(), text.size()));
    // needChat takes the zero id for the self chat.
    auto* chat = dynamic_cast<UxChat*>(needChat(ZAZ::UserChatID(id, ownerUid()), false));
    if (!chat) return -1;
    LOG_DBG("Chat ID: " ZAZ_CHATID_FMT " from %s", ZAZ_CHATID_ARGS(chat->chatId().chatId), Log::textSize(text).c_str());
    return chat->refId();
}

UI::AChat* UxChatsList::createChat(UI::AChatInfo* info)
{
    return new UxChat(info, owner());
}

void UxChatsList::onChatMoved(UI::AChat* chat, int32_t oldPosition)
{
    m_link.call(&Callbacks::onChatPlaced, TKD::handleOf<tkd_zaz_chat>(chat), chat->position(), oldPosition);
}

} // namespace ZAZ
