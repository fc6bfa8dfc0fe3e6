#include "ZAZ/UI/KickChatMemberAction.h"

#include "ZAZ/BaseChat.h"
#include "ZAZ/ProgressStatus.h"

namespace ZAZ::UI {

KickChatMemberAction::KickChatMemberAction(AChat* chat, uint64_t userId) : ChatAction("KickChatMemberAction", chat), userId(userId)
{
}

KickChatMemberAction::~KickChatMemberAction() = default;

void KickChatMemberAction::exec(ZAZ::BaseChat&) {}

void KickChatMemberAction::onProgress(ZAZ::ProgressStatus&) {}

} // namespace ZAZ::UI
