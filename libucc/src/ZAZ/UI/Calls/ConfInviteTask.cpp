/*
 * Hands the invitation to the chat, or does nothing without one.
 */
#include "ZAZ/UI/Calls/ConfInviteTask.h"

#include "ZAZ/UI/Chats/AChat.h"

namespace ZAZ::UI {

void ConfInviteTask::ui_exec4Chat(NetClient&, AChat& chat)
{
    if (m_invite) chat.onConfInvite(m_invite.get());
}

} // namespace ZAZ::UI
