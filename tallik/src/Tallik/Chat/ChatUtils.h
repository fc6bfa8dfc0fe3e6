#pragma once
// Tallik::Chat::ChatUtils: the two confirmations of the chat screens, leave and delete, shared by
// the chat screen, the chats list and the group chat info page.
#include <functional>
#include <memory>

namespace TKD {
class UiContext;
}
namespace TKD::Zaz {
class ZazChat;
}

namespace Tallik::Chat {

class ChatUtils {
public:
    // "Yes": onConfirmed (when given), then the chat is left.
    static void leaveChat(TKD::UiContext& ctx, const std::shared_ptr<TKD::Zaz::ZazChat>& chat,
                          std::function<void()> onConfirmed = nullptr);
    static void deleteChat(TKD::UiContext& ctx, const std::shared_ptr<TKD::Zaz::ZazChat>& chat);
};

} // namespace Tallik::Chat
