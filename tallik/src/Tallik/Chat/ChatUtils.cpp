#include "Tallik/Chat/ChatUtils.h"

#include "TKD/Zaz/ZazChat.h"
#include "Tallik/Widgets/TallikConfirmDialog.h"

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
        ctx, [chat] { if (chat) chat->remove(); }, "Are you sure you want to delete this conversation?",
        "Delete conversation");
}

} // namespace Tallik::Chat
