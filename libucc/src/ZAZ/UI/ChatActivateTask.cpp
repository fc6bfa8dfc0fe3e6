/*
 * Passes the task's stored flag on to the chat it is given.
 */
#include "ZAZ/UI/ChatActivateTask.h"

#include "ZAZ/UI/AChat.h"

namespace ZAZ::UI {

void ChatActivateTask::ui_exec4Chat(NetClient&, AChat& chat)
{
    chat.setActive(m_active);
}

} // namespace ZAZ::UI
