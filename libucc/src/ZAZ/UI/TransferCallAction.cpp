#include "ZAZ/UI/TransferCallAction.h"

#include "ZAZ/BaseChat.h"
#include "ZAZ/ProgressStatus.h"
#include "ZAZ/UI/MRXCallInfo.h"

namespace ZAZ::UI {

TransferCallAction::TransferCallAction(AChat* chat, MRXCallInfo* call) : ChatAction("TransferCallAction", chat)
{
    (void)call;
}

TransferCallAction::~TransferCallAction() = default;

void TransferCallAction::exec(ZAZ::BaseChat&) {}

} // namespace ZAZ::UI
