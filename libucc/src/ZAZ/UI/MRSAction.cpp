#include "ZAZ/UI/MRSAction.h"

#include "ZAZ/BaseChat.h"

namespace ZAZ::UI {

MRSAction::MRSAction(AChat* chat, uint64_t mark) : ChatAction("MRSAction", chat), mark(mark) {}

MRSAction::~MRSAction() = default;

void MRSAction::exec(ZAZ::BaseChat&) {}

void MRSAction::detach()
{
    ChatAction::detach();
}

} // namespace ZAZ::UI
