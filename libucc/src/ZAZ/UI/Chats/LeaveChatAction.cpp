/*
 * Sends a leave request through the chat's group object and passes the tracked result to
 * endTracked.
 */
#include "ZAZ/UI/Chats/LeaveChatAction.h"

#include "ZAZ/GroupChat.h"
#include "ZAZ/ProgressStatus.h"
#include "ZAZ/UI/Chats/AChat.h"

namespace ZAZ::UI {

LeaveChatAction::LeaveChatAction(AChat* chat) : ChatAction(chat, "LeaveChatAction") {}

LeaveChatAction::~LeaveChatAction() = default;

void LeaveChatAction::exec(ZAZ::BaseChat& chat)
{
    // Without a group no result will ever arrive to end the action, so it is removed at once.
    if (ZAZ::GroupChat* group = asGroup(chat))
        track(group->leave(), &LeaveChatAction::onProgress);
    else if (m_chat)
        m_chat->removeAction(this);
}

void LeaveChatAction::onProgress(ZAZ::ProgressStatus& result)
{
    endTracked(result, "ZAZ::UI::LeaveChatAction leave chat fail");
}

} // namespace ZAZ::UI
