#pragma once
// Tallik::Chat::ChatScreenWiring: joins the chat tab to the screens built beside it, once per
// window: the history and the editor of the chat screen's frame, the chats list of the left pane,
// the chat avatar, the chat pages and the profile editor (ChatScreenHooks), what the message
// items ask of the screen (MessageActions) and what the chats list asks (ChatsListHooks).
// install is idempotent; the chat tab calls it before it builds. GUI thread only.
#include "Tallik/Chat/History/ChatHistoryWidget.h"

namespace TKD {
class UiContext;
}

namespace Tallik::Chat {

class ChatScreenWiring {
public:
    explicit ChatScreenWiring(TKD::UiContext&) {}

    static void install(TKD::UiContext& ctx);
    // The history's hooks: items of the chat's message context, their rows, the window's content
    // height, the "Message not found" warning and forgetting the remembered text selections.
    static History::ChatHistoryWidget::Hooks historyHooks(TKD::UiContext& ctx);

private:
    bool m_installed = false;
};

} // namespace Tallik::Chat
