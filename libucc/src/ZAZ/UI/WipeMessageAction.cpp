#include "ZAZ/UI/WipeMessageAction.h"

#include "ZAZ/BaseChat.h"
#include "ZAZ/ProgressStatus.h"

namespace ZAZ::UI {

WipeMessageAction::WipeMessageAction(AChat* chat, uint64_t messageTS) : ChatAction("WipeMessage", chat), messageTS(messageTS)
{
}

WipeMessageAction::~WipeMessageAction() = default;

void WipeMessageAction::exec(ZAZ::BaseChat&) {}

void WipeMessageAction::onProgress(ZAZ::ProgressStatus&) {}

} // namespace ZAZ::UI
