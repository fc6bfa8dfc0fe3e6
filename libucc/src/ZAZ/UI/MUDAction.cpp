#include "ZAZ/UI/MUDAction.h"

#include "ZAZ/BaseChat.h"
#include "ZAZ/ProgressStatus.h"

namespace ZAZ::UI {

MUDAction::MUDAction(AChat* chat, uint64_t messageTS, const std::string& userData) : ChatAction("MUDAction", chat), messageTS(messageTS), userData(userData)
{
}

MUDAction::~MUDAction() = default;

void MUDAction::exec(ZAZ::BaseChat&) {}

void MUDAction::onProgress(ZAZ::ProgressStatus&) {}

} // namespace ZAZ::UI
