#pragma once
// Tallik::Chat::Messages::SharedContactActions: what a shared-contact card asks of the chat tab
// beyond the contact page (MessageActions::showContactPage): pushing a group's page on the chat
// tab's page stack. The chat screen fills it once per window (ctx.single); unset, nothing opens.
#include "TKD/Zaz/ZazGroupInfo.h"

#include <functional>

namespace TKD {
class UiContext;
}

namespace Tallik::Chat::Messages {

struct SharedContactActions {
    explicit SharedContactActions(TKD::UiContext&) {}

    std::function<void(const TKD::Zaz::ZazGroupInfo&)> pushGroupPage;
};

} // namespace Tallik::Chat::Messages
