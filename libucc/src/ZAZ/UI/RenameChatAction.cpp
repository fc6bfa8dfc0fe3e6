#include "ZAZ/UI/RenameChatAction.h"

#include "ZAZ/BaseChat.h"
#include "ZAZ/ProgressStatus.h"

namespace ZAZ::UI {

RenameChatAction::RenameChatAction(AChat* chat, const std::string& title) : ChatAction("RenameChatAction", chat), title(title)
{
}

RenameChatAction::~RenameChatAction() = default;

void RenameChatAction::exec(ZAZ::BaseChat&) {}

void RenameChatAction::onProgress(ZAZ::ProgressStatus&) {}

} // namespace ZAZ::UI
