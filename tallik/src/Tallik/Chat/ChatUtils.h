#pragma once
// Tallik::Chat::ChatUtils: the confirmations of the chat screens, shared by the chat screen, the
// chats list, the group chat info page and the message menus: leave and delete a chat, and delete a
// message (for everyone in the chat).
#include <functional>
#include <memory>

namespace TKD {
class UiContext;
}
namespace TKD::Zaz {
class ZazChat;
class ZazMessage;
}

namespace Tallik::Chat {

class ChatUtils {
public:
    // "Yes": onConfirmed (when given), then the chat is left.
    static void leaveChat(TKD::UiContext& ctx, const std::shared_ptr<TKD::Zaz::ZazChat>& chat,
                          std::function<void()> onConfirmed = nullptr);
    static void deleteChat(TKD::UiContext& ctx, const std::shared_ptr<TKD::Zaz::ZazChat>& chat);
    // "Yes": the message is removed from the chat.
    static void deleteMessage(TKD::UiContext& ctx, const std::shared_ptr<TKD::Zaz::ZazChat>& chat,
                              const std::shared_ptr<TKD::Zaz::ZazMessage>& message);
};

} // namespace Tallik::Chat
