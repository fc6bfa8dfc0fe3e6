#pragma once
// Tallik::Chat::Messages::MessageActions: what the items ask of screens built beside them: the
// forward dialog, the message error popup, the contact page, the selection's copy and the checked
// link opener. The chat screen fills the slots once per window (ctx.single); an empty slot does
// nothing (openUrl falls back to the items' own scheme check).
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

namespace TKD {
class UiContext;
}
namespace TKD::Zaz {
class ZazChat;
class ZazContact;
class ZazMessage;
}

namespace Tallik::Chat::Messages {

struct MessageActions {
    explicit MessageActions(TKD::UiContext&) {}

    using Message = std::shared_ptr<TKD::Zaz::ZazMessage>;
    using Chat = std::shared_ptr<TKD::Zaz::ZazChat>;
    std::function<void(const Message&, const Chat&)> showForwardDialog;
    std::function<void(const Message&, const Chat&)> showErrorPopup;
    // Makes the contact's page the chat tab's second page.
    std::function<void(const std::shared_ptr<TKD::Zaz::ZazContact>&)> showContactPage;
    // The history's selection: whether it can copy the texts of a message, and copying them.
    std::function<bool(uint64_t ts)> isCanCopy;
    std::function<void(uint64_t ts)> copy;
    std::function<void(const QString& url)> openUrl;
};

} // namespace Tallik::Chat::Messages
