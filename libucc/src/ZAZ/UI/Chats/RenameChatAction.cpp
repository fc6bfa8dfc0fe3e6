/*
 * Sets a group's subject to title and passes the result to endTracked(). For a chat that is not a
 * group no request is made, so no progress would ever end the action and exec() removes it itself.
 */
#include "ZAZ/UI/Chats/RenameChatAction.h"

#include "ZAZ/GroupChat.h"
#include "ZAZ/ProgressStatus.h"
#include "ZAZ/UI/Chats/AChat.h"

namespace ZAZ::UI {

RenameChatAction::RenameChatAction(AChat* chat, const std::string& title)
    : ChatAction(chat, "RenameChatAction"), title(title)
{}

RenameChatAction::~RenameChatAction() = default;

void RenameChatAction::exec(ZAZ::BaseChat& chat)
{
    if (ZAZ::GroupChat* group = asGroup(chat))
        track(group->setSubject(title), &RenameChatAction::onProgress);
    else if (m_chat)
        m_chat->removeAction(this);
}

void RenameChatAction::onProgress(ZAZ::ProgressStatus& result)
{
    endTracked(result, "ZAZ::UI::RenameChatAction set subject fail");
}

} // namespace ZAZ::UI
