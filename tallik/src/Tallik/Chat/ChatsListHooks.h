#pragma once
// Tallik::Chat::ChatsListHooks: what the chats list and the chat tab's left pane ask of the chat
// screen built beside them: the confirmations of leaving and deleting a chat, the account warning
// of a text-message chat, and the chat tab's page stack. One per window (ctx.single); the chat
// screen fills it. An unset hook does nothing (the page stack: none).
#include <QString>

#include <functional>
#include <memory>

namespace TKD {
class UiContext;
}
namespace TKD::Zaz {
class ZazChat;
}
namespace Tallik::Utils {
class RootViewController;
}

namespace Tallik::Chat {

struct ChatsListHooks {
    explicit ChatsListHooks(TKD::UiContext&) {}
    static ChatsListHooks& of(TKD::UiContext& ctx);

    // Asks, then leaves (ZazChat::leave) or deletes (ZazChat::remove) the chat.
    std::function<void(const std::shared_ptr<TKD::Zaz::ZazChat>& chat)> leaveChat;
    std::function<void(const std::shared_ptr<TKD::Zaz::ZazChat>& chat)> deleteChat;
    // The account warning of the text-message status kind ("limit", "business_unregistered").
    std::function<void(const QString& kind)> showAccountWarning;
    // The chat tab's page stack, whose home page is the chat screen.
    std::function<Utils::RootViewController*()> chatPages;
};

} // namespace Tallik::Chat
