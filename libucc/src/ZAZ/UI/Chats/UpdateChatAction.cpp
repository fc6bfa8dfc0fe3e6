/*
 * Sets a group chat's subject and app meta in one request and passes its result to endTracked with
 * the failure text.
 */
#include "ZAZ/UI/Chats/UpdateChatAction.h"

#include "ZAZ/GroupChat.h"
#include "ZAZ/ProgressStatus.h"
#include "ZAZ/UI/Chats/AChat.h"

namespace ZAZ::UI {

UpdateChatAction::UpdateChatAction(AChat* chat, const std::string& title, const std::string& appMeta)
    : ChatAction(chat, "UpdateChatAction"), title(title), appMeta(appMeta)
{}

UpdateChatAction::~UpdateChatAction() = default;

void UpdateChatAction::exec(ZAZ::BaseChat& chat)
{
    // Both values go out together, so each must hold the wanted final state. If asGroup gives no
    // group, the action removes itself.
    if (ZAZ::GroupChat* group = asGroup(chat))
        track(group->setSubject(title, appMeta), &UpdateChatAction::onProgress);
    else if (m_chat)
        m_chat->removeAction(this);
}

void UpdateChatAction::onProgress(ZAZ::ProgressStatus& result)
{
    endTracked(result, "ZAZ::UI::UpdateChatAction set subject and info fail");
}

} // namespace ZAZ::UI
