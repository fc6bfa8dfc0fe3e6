#include "ZAZ/UI/TransactionAction.h"

#include "ZAZ/BaseChat.h"
#include "ZAZ/ProgressStatus.h"
#include "ZAZ/UI/AMessage.h"

namespace ZAZ::UI {

TransactionAction::TransactionAction(AChat* chat, AMessage* message, bool notifyUploads)
    : ChatMessageAction("TransactionAction", chat), m_message(message), m_notifyUploads(notifyUploads)
{
}

TransactionAction::~TransactionAction() = default;

void TransactionAction::exec(ZAZ::BaseChat&) {}

bool TransactionAction::approveByHistory(const AMessage&)
{
    return false;
}

void TransactionAction::setText(const std::string&) {}
void TransactionAction::setMeta(const std::string&) {}
void TransactionAction::setAppMeta(const std::string&) {}
void TransactionAction::setAltText(const std::string&) {}
void TransactionAction::setMentions(const MessageMentions&) {}
void TransactionAction::onProgress(ZAZ::ProgressStatus&) {}
void TransactionAction::setUploadMeta(const std::string&, const std::string&, const std::string&) {}
void TransactionAction::commit(const std::string&, bool) {}

} // namespace ZAZ::UI
