#include "Tallik/Chat/ChatUtils.h"

#include "TKD/Zaz/ZazChat.h"
#include "TKD/Zaz/ZazMessage.h"
#include "Tallik/Widgets/Dialogs/TallikConfirmDialog.h"

namespace Tallik::Chat {

void ChatUtils::leaveChat(TKD::UiContext& ctx, const std::shared_ptr<TKD::Zaz::ZazChat>& chat,
                          std::function<void()> onConfirmed)
{
    Widgets::TallikConfirmDialog::push(
        ctx,
        [chat, onConfirmed = std::move(onConfirmed)] {
            if (onConfirmed) onConfirmed();
            if (chat) chat->leave();
        },
        "Are you sure you want to leave this chat?", "Leave chat");
}

void ChatUtils::deleteChat(TKD::UiContext& ctx, const std::shared_ptr<TKD::Zaz::ZazChat>& chat)
{
    Widgets::TallikConfirmDialog::push(
        ctx,
        [chat] {
            if (chat) chat->remove();
        },
        "Are you sure you want to delete this conversation?", "Delete conversation");
}

void ChatUtils::deleteMessage(TKD::UiContext& ctx, const std::shared_ptr<TKD::Zaz::ZazChat>& chat,
                              const std::shared_ptr<TKD::Zaz::ZazMessage>& message)
{
    if (!chat || !message) return;
    Widgets::TallikConfirmDialog::push(
        ctx, [chat, message] { chat->removeMessage(message->handle()); },
        "Are you sure you want to delete this message? It is deleted for everyone in the chat.", "Delete message");
}

} // namespace Tallik::Chat
