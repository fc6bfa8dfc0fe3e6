#include "ZAZ/UI/SendMessageAction.h"

#include "ZAZ/BaseChat.h"
#include "ZAZ/ProgressStatus.h"
#include "ZAZ/UI/AMessage.h"

namespace ZAZ::UI {

SendMessageAction::SendMessageAction(AChat* chat, AMessage* message)
    : ChatMessageAction("SendMessageAction", chat), m_message(message)
{
}

SendMessageAction::~SendMessageAction() = default;

void SendMessageAction::exec(ZAZ::BaseChat&) {}

bool SendMessageAction::approveByHistory(const AMessage&)
{
    return false;
}

void SendMessageAction::setText(const std::string&) {}
void SendMessageAction::setMeta(const std::string&) {}
void SendMessageAction::setAppMeta(const std::string&) {}
void SendMessageAction::setAltText(const std::string&) {}
void SendMessageAction::setMentions(const MessageMentions&) {}
void SendMessageAction::onProgress(ZAZ::ProgressStatus&) {}

} // namespace ZAZ::UI
