#include "ZAZ/UI/Chats/JoinChatAction.h"

#include "ZAZ/GroupChat.h"
#include "ZAZ/ProgressStatus.h"
#include "ZAZ/UI/Chats/AChat.h"

namespace ZAZ::UI {

JoinChatAction::JoinChatAction(AChat* chat, uint64_t userId) : ChatAction(chat, "JoinChatAction"), userId(userId) {}

JoinChatAction::~JoinChatAction() = default;

void JoinChatAction::exec(ZAZ::BaseChat& chat)
{
    if (ZAZ::GroupChat* group = asGroup(chat))
        track(group->join(userId), &JoinChatAction::onProgress);
    else if (m_chat)
        m_chat->removeAction(this);
}

void JoinChatAction::onProgress(ZAZ::ProgressStatus& result)
{
    endTracked(result, "ZAZ::UI::JoinChatAction join new member fail");
}

} // namespace ZAZ::UI
