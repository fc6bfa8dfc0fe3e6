/*
 * Sends a kick request for one user through the chat's group object and passes the tracked result
 * to endTracked.
 */
#include "ZAZ/UI/Chats/KickChatMemberAction.h"

#include "ZAZ/GroupChat.h"
#include "ZAZ/ProgressStatus.h"
#include "ZAZ/UI/Chats/AChat.h"

namespace ZAZ::UI {

KickChatMemberAction::KickChatMemberAction(AChat* chat, uint64_t userId)
    : ChatAction(chat, "KickChatMemberAction"), userId(userId)
{}

KickChatMemberAction::~KickChatMemberAction() = default;

void KickChatMemberAction::exec(ZAZ::BaseChat& chat)
{
    // When asGroup yields no group there is no request to track, so the action is taken off its
    // chat here.
    if (ZAZ::GroupChat* group = asGroup(chat))
        track(group->kick(userId), &KickChatMemberAction::onProgress);
    else if (m_chat)
        m_chat->removeAction(this);
}

void KickChatMemberAction::onProgress(ZAZ::ProgressStatus& result)
{
    endTracked(result, "ZAZ::UI::KickChatMemberAction kick member fail");
}

} // namespace ZAZ::UI
