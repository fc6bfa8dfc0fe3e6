/*
 * Passes the task's active state on to the chat.
 */
#include "ZAZ/UI/Chats/ChatActivateTask.h"

#include "ZAZ/UI/Chats/AChat.h"

namespace ZAZ::UI {

void ChatActivateTask::ui_exec4Chat(NetClient&, AChat& chat)
{
    chat.setActive(m_active);
}

} // namespace ZAZ::UI
