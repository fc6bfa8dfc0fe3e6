/*
 * Asks a group chat to share its history with one user and hands the outcome to endTracked through
 * onProgress.
 */
#include "ZAZ/UI/Chats/ShareHistoryAction.h"

#include "ZAZ/GroupChat.h"
#include "ZAZ/ProgressStatus.h"
#include "ZAZ/UI/Chats/AChat.h"

namespace ZAZ::UI {

ShareHistoryAction::ShareHistoryAction(AChat* chat, uint64_t userId)
    : ChatAction(chat, "ShareHistoryAction"), userId(userId)
{}

ShareHistoryAction::~ShareHistoryAction() = default;

void ShareHistoryAction::exec(ZAZ::BaseChat& chat)
{
    // If asGroup gives no group, nothing is sent, so the action leaves the queue itself.
    if (ZAZ::GroupChat* group = asGroup(chat))
        track(group->shareHistory(userId), &ShareHistoryAction::onProgress);
    else if (m_chat)
        m_chat->removeAction(this);
}

void ShareHistoryAction::onProgress(ZAZ::ProgressStatus& result)
{
    endTracked(result, "ZAZ::UI::ShareHistoryAction history share fail");
}

} // namespace ZAZ::UI
