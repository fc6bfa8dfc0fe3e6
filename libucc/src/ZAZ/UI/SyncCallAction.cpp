#include "ZAZ/UI/SyncCallAction.h"

#include "ZAZ/BaseChat.h"
#include "ZAZ/ProgressStatus.h"
#include "ZAZ/UI/MRXCallInfo.h"

namespace ZAZ::UI {

SyncCallAction::SyncCallAction(AChat* chat, MRXCallInfo* call) : ChatAction("SyncCallAction", chat), call(call)
{
}

SyncCallAction::~SyncCallAction() = default;

void SyncCallAction::exec(ZAZ::BaseChat&) {}

void SyncCallAction::detach()
{
    ChatAction::detach();
}

bool SyncCallAction::rearm()
{
    started = false;
    return false;
}

void SyncCallAction::onSynced() {}

void SyncCallAction::onStartProgress(ZAZ::ProgressStatus&) {}

} // namespace ZAZ::UI
