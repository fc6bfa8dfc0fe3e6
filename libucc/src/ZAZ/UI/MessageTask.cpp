/*
 * Credits a private message to its sender's side of the chat before the base task schedules the
 * chat's step.
 */
#include "ZAZ/UI/MessageTask.h"

#include "ZAZ/UI/CntUserPriorityManager.h"
#include "ZAZ/UI/NetClient.h"

namespace ZAZ::UI {

uint64_t MessageTask::activityPeer(const ZAZ::ChatMessage& message)
{
    const ZAZ::UserChatID& key = message.key;
    if (key.chatId.first >= ZAZ::ChatID::kRoomLimit || message.senderMarked || message.senderId == key.user) return 0;
    // Either half of the chat id can be the owner: for owner 7, both (7, 9) and (9, 7) give 9.
    return key.chatId.first != key.user ? key.chatId.first : key.chatId.second;
}

void MessageTask::scheduleUI(NetClient& netClient, Resolver& resolver)
{
    if (m_message) {
        const uint64_t peer = activityPeer(*m_message);
        if (peer != 0)
            if (CntUserPriorityManager* priority = netClient.priorityManager())
                priority->addActivity(peer, static_cast<uint32_t>(m_message->timeStamp >> 32));
        if (m_info) m_info->touch(m_message->secondTimeStamp);
    }
    // Runs even without a message, so the base scheduling is never skipped.
    AChatTask::scheduleUI(netClient, resolver);
}

} // namespace ZAZ::UI
