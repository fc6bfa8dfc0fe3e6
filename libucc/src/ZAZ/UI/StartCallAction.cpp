#include "ZAZ/UI/StartCallAction.h"

#include "ZAZ/BaseChat.h"
#include "ZAZ/ProgressStatus.h"
#include "ZAZ/UI/MRXCallInfo.h"

namespace ZAZ::UI {

StartCallAction::StartCallAction(AChat* chat, MRXCallInfo* call) : ChatAction("StartCallAction", chat), call(call)
{
}

StartCallAction::~StartCallAction() = default;

void StartCallAction::exec(ZAZ::BaseChat&) {}

void StartCallAction::detach()
{
    ChatAction::detach();
}

void StartCallAction::onProgress(ZAZ::ProgressStatus&) {}

} // namespace ZAZ::UI
