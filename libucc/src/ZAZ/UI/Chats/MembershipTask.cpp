/*
 * Carries out the steps common to join and leave events. The member's user info is requested and
 * waited for; then the UI step touches the chat in its list and adds a message whose type and
 * users the subclass supplies through fillMessage.
 */
#include "ZAZ/UI/Chats/MembershipTask.h"

#include "Log/Log.h"
#include "ZAZ/UI/Chats/AChat.h"
#include "ZAZ/UI/Session/AClient.h"
#include "ZAZ/UI/Chats/BaseChatsList.h"
#include "ZAZ/UI/Chats/MessageInfo.h"
#include "ZAZ/UI/Session/NetClient.h"

namespace ZAZ::UI {

void MembershipTask::requestObjects(Resolver& resolver)
{
    requestWithUsers(resolver, m_record.timeStamp, {m_record.member});
}

bool MembershipTask::isReady(Resolver& resolver)
{
    return readyWithUsers(resolver, {m_record.member});
}

void MembershipTask::ui_exec4Chat(NetClient& netClient, AChat& chat)
{
    const AChatInfo* info = chat.chatInfo();
    // An on-demand chat gets neither the message nor a new place in the chats list.
    if (info && (info->data.globalFlags & 1) != 0) {
        LOG_DBG("ZAZ::UI don't generate %s message for on demand chat " ZAZ_CHAT_FMT, fillKind(),
                ZAZ_CHAT_ARGS(m_chat));
        return;
    }
    MessageInfo message(&chat, 0, 0, m_record.timeStamp);
    fillMessage(message);
    if (AClient* client = netClient.client())
        if (BaseChatsList* list = client->chatsListFor(chat.chatId())) list->touchChat(&chat, m_record.timeStamp);
    chat.messages().addMessage(message, m_record.history != 0, isSync());
}

const char* MembershipTask::fillKind() const noexcept
{
    // The subclass fills a throwaway message and its type gives the name, so fillMessage must work
    // on an info whose chat is null.
    MessageInfo probe(nullptr, 0, 0, 0);
    fillMessage(probe);
    return probe.type == 1 ? "JOIN" : "LEAVE";
}

} // namespace ZAZ::UI
