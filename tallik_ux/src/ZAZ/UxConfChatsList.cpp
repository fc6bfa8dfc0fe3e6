/*
 * Logs the chat id and wraps the record in a DummyChat tied to the list's owner; info must not be
 * null.
 */
#include "ZAZ/UxConfChatsList.h"

#include "Log/Log.h"
#include "ZAZ/DummyChat.h"
#include "ZAZ/UI/Chats/AChatInfo.h"

namespace ZAZ {

UI::AChat* UxConfChatsList::createChat(UI::AChatInfo* info)
{
    const ZAZ::UserChatID& key = info->chatId();
    LOG_PNC("Create dummy conf chat " ZAZ_CHAT_FMT, ZAZ_CHAT_ARGS(key));
    return new DummyChat(info, owner());
}

} // namespace ZAZ
