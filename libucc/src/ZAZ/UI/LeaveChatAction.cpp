#include "ZAZ/UI/LeaveChatAction.h"

#include "ZAZ/BaseChat.h"
#include "ZAZ/ProgressStatus.h"

namespace ZAZ::UI {

LeaveChatAction::LeaveChatAction(AChat* chat) : ChatAction("LeaveChatAction", chat)
{
}

LeaveChatAction::~LeaveChatAction() = default;

void LeaveChatAction::exec(ZAZ::BaseChat&) {}

void LeaveChatAction::onProgress(ZAZ::ProgressStatus&) {}

} // namespace ZAZ::UI
