#include "ZAZ/UI/SendNotificationAction.h"

#include "ZAZ/BaseChat.h"
#include "ZAZ/ProgressStatus.h"

namespace ZAZ::UI {

SendNotificationAction::SendNotificationAction(AChat* chat, const std::string& text, bool silent) : ChatAction("SendNotificationAction", chat), text(text), silent(silent)
{
}

SendNotificationAction::~SendNotificationAction() = default;

void SendNotificationAction::exec(ZAZ::BaseChat&) {}

} // namespace ZAZ::UI
