/*
 * Hands a delivery status to the chat's messages manager and gives up its two texts, so a task
 * serves one run.
 */
#include "ZAZ/UI/Chats/MDSTask.h"

#include "ZAZ/UI/Chats/AChat.h"

namespace ZAZ::UI {

void MDSTask::ui_exec4Chat(NetClient&, AChat& chat)
{
    chat.messages().applyMDS(m_status.timeStampOne, m_status.timeStampTwo, std::move(m_status.textFive),
                             std::move(m_status.textSix));
}

} // namespace ZAZ::UI
