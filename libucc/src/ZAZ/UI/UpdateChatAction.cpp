#include "ZAZ/UI/UpdateChatAction.h"

#include "ZAZ/BaseChat.h"
#include "ZAZ/ProgressStatus.h"

namespace ZAZ::UI {

UpdateChatAction::UpdateChatAction(AChat* chat, const std::string& title, const std::string& appMeta) : ChatAction("UpdateChatAction", chat), title(title), appMeta(appMeta)
{
}

UpdateChatAction::~UpdateChatAction() = default;

void UpdateChatAction::exec(ZAZ::BaseChat&) {}

void UpdateChatAction::onProgress(ZAZ::ProgressStatus&) {}

} // namespace ZAZ::UI
