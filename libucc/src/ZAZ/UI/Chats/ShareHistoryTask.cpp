/*
 * Records that a chat's history was shared with a member, once both users are ready. The joined
 * time is updated on the chat info first and on the UI chat later, and the chat then gets a
 * message naming both users.
 */
#include "ZAZ/UI/Chats/ShareHistoryTask.h"

#include "ZAZ/UI/Chats/AChat.h"
#include "ZAZ/UI/Session/AClient.h"
#include "ZAZ/UI/Chats/BaseChatsList.h"
#include "ZAZ/UI/Chats/MessageInfo.h"
#include "ZAZ/UI/Session/NetClient.h"

namespace ZAZ::UI {

void ShareHistoryTask::requestObjects(Resolver& resolver)
{
    requestWithUsers(resolver, 0, {m_sharer, m_member});
    // A history record without sync changes no membership data; ui_exec4Chat tests the same
    // condition, so the two stay in step.
    if (m_info && (!m_history || m_sync)) m_info->updateJoined(m_member, m_joined);
}

bool ShareHistoryTask::isReady(Resolver& resolver)
{
    return readyWithUsers(resolver, {m_sharer, m_member});
}

void ShareHistoryTask::ui_exec4Chat(NetClient& netClient, AChat& chat)
{
    if (!m_history || m_sync) {
        chat.onMemberJoined(m_member, m_joined);
        if (AClient* client = netClient.client())
            if (BaseChatsList* list = client->chatsListFor(chat.chatId())) list->touchChat(&chat, m_time);
    }
    MessageInfo info(&chat, 5, 0, m_time);
    info.userOne = m_sharer;
    info.userTwo = m_member;
    chat.messages().addMessage(info, m_history, m_sync);
}

} // namespace ZAZ::UI
