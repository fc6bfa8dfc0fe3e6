/*
 * Ties the persona's chats to the UI link: the model calls createChat when it needs a chat object
 * and onChatMoved after placing one.
 */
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
    // The zero id stands for the self chat.
    auto* chat = dynamic_cast<UxChat*>(chatWithId(text, false));
    // A chat of another class fails the cast and gives -1, just like a missing chat.
    return chat ? chat->refId() : -1;
}

UI::AChat* UxChatsList::createChat(UI::AChatInfo* info)
{
    return new UxChat(info, owner());
}

void UxChatsList::onChatMoved(UI::AChat* chat, int32_t oldPosition)
{
    // position() already holds the new place here.
    m_link.call(&Callbacks::onChatPlaced, TKD::handleOf<tkd_zaz_chat>(chat), chat->position(), oldPosition);
}

} // namespace ZAZ
