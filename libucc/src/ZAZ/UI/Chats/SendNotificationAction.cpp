#include "ZAZ/UI/Chats/SendNotificationAction.h"

#include "ZAZ/BaseChat.h"

namespace ZAZ::UI {

SendNotificationAction::SendNotificationAction(AChat* chat, const std::string& text, bool silent)
    : ChatAction(chat, "SendNotificationAction"), text(text), silent(silent)
{}

SendNotificationAction::~SendNotificationAction() = default;

void SendNotificationAction::exec(ZAZ::BaseChat& chat)
{
    chat.sendNotification(text, silent, 0);
    // No reply comes: the action leaves the queue once sent.
    finish();
}

bool SendNotificationAction::rearm()
{
    return false;
}

} // namespace ZAZ::UI
