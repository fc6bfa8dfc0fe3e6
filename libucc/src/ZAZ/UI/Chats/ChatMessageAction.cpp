/*
 * Shared helpers for message-sending actions: some write an AMessage's fields, others tell its
 * chat or the client's chats list. The writers notify no one, so a change becomes visible only
 * through a separate showChange.
 */
#include "ZAZ/UI/Chats/ChatMessageAction.h"

#include "ZAZ/UI/Chats/AChat.h"
#include "ZAZ/UI/Session/AClient.h"
#include "ZAZ/UI/Chats/AMessage.h"
#include "ZAZ/UI/Chats/AMetaMessage.h"
#include "ZAZ/UI/Chats/BaseChatsList.h"
#include "ZAZ/UI/Session/NetClient.h"

namespace ZAZ::UI {

void ChatMessageAction::touchChat(AChat& chat, uint64_t ts)
{
    NetClient* netClient = chat.netClient();
    AClient* client = netClient ? netClient->client() : nullptr;
    if (BaseChatsList* list = client ? client->chatsListFor(chat.chatId()) : nullptr) list->touchChat(&chat, ts);
}

void ChatMessageAction::showChange(AChat& chat, AMessage* message)
{
    chat.onMessageChanged(message, 1);
    if (chat.hasFlag(AChat::Visible)) chat.messages().updateMRS(0);
}

void ChatMessageAction::writeMeta(AMessage& message, const std::string& meta)
{
    if (meta == message.meta) return;
    message.meta = meta;
    // The type is derived from the meta text, so both must change together.
    message.metaType = static_cast<uint32_t>(AMetaMessage::typeOf(meta));
}

void ChatMessageAction::writeText(AMessage& message, const std::string& text)
{
    if (text != message.text) message.text = text;
}

} // namespace ZAZ::UI
