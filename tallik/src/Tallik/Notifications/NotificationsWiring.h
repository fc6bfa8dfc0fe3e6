#pragma once
// Tallik::Notifications::NotificationsWiring: puts the bell into the persona headers and follows
// the selected persona's chats list: each new message of its assistant chat goes to
// GroupInviteController (also when the assistant chat arrives after the persona), and a persona
// change moves the registration and reloads the controller's views. Installed once per window.
#include "TKD/Zaz/ZazChatsListListenerMixin.h"

#include <memory>

namespace TKD {
class UiContext;
}
namespace TKD::Zaz {
class ZazChatsList;
class ZazStateListener;
} // namespace TKD::Zaz

namespace Tallik::Notifications {

class NotificationsWiring : public TKD::Zaz::ZazChatsListListenerMixin {
public:
    explicit NotificationsWiring(TKD::UiContext& ctx) : m_ctx(ctx) {}
    ~NotificationsWiring() override;
    static void install(TKD::UiContext& ctx);

    void onNewAssistantMessage(tkd_zaz_msg* message) override;

private:
    void watchChats();

    TKD::UiContext& m_ctx;
    bool m_installed = false;
    std::shared_ptr<TKD::Zaz::ZazChatsList> m_chats;
    std::shared_ptr<TKD::Zaz::ZazStateListener> m_stateListener;
};

} // namespace Tallik::Notifications
