#include "ZAZ/UI/ShareHistoryAction.h"

#include "ZAZ/BaseChat.h"
#include "ZAZ/ProgressStatus.h"

namespace ZAZ::UI {

ShareHistoryAction::ShareHistoryAction(AChat* chat, uint64_t userId) : ChatAction("ShareHistoryAction", chat), userId(userId)
{
}

ShareHistoryAction::~ShareHistoryAction() = default;

void ShareHistoryAction::exec(ZAZ::BaseChat&) {}

void ShareHistoryAction::onProgress(ZAZ::ProgressStatus&) {}

} // namespace ZAZ::UI
