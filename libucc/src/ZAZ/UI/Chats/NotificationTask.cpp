/*
 * Hands the held notification to the chat; without one it does nothing.
 */
#include "ZAZ/UI/Chats/NotificationTask.h"

#include "ZAZ/UI/Chats/AChat.h"

namespace ZAZ::UI {

void NotificationTask::ui_exec4Chat(NetClient&, AChat& chat)
{
    if (m_notification) chat.onNotification(*m_notification);
}

} // namespace ZAZ::UI
