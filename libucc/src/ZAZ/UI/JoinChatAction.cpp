#include "ZAZ/UI/JoinChatAction.h"

#include "ZAZ/BaseChat.h"
#include "ZAZ/ProgressStatus.h"

namespace ZAZ::UI {

JoinChatAction::JoinChatAction(AChat* chat, uint64_t userId) : ChatAction("JoinChatAction", chat), userId(userId)
{
}

JoinChatAction::~JoinChatAction() = default;

void JoinChatAction::exec(ZAZ::BaseChat&) {}

void JoinChatAction::onProgress(ZAZ::ProgressStatus&) {}

} // namespace ZAZ::UI
