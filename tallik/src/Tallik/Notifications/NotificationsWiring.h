#pragma once
// Tallik::Notifications::NotificationsWiring: puts the bell into the persona headers and follows
// the selected persona's assistant chat: each new message goes to GroupInviteController, and a
// persona change reloads its views. Installed once per window.
#include "TKD/Zaz/ZazChatListenerMixin.h"

#include <memory>

namespace TKD {
class UiContext;
}
namespace TKD::Zaz {
class ZazChat;
class ZazStateListener;
} // namespace TKD::Zaz

namespace Tallik::Notifications {

class NotificationsWiring : public TKD::Zaz::ZazChatListenerMixin {
public:
    explicit NotificationsWiring(TKD::UiContext& ctx) : m_ctx(ctx) {}
    ~NotificationsWiring() override;
    static void install(TKD::UiContext& ctx);

    void onNewMessage(TKD::Zaz::ZazChat& chat, tkd_zaz_msg* message, uint32_t flags) override;

private:
    void watchAssistant();

    TKD::UiContext& m_ctx;
    bool m_installed = false;
    std::shared_ptr<TKD::Zaz::ZazChat> m_assistant;
    std::shared_ptr<TKD::Zaz::ZazStateListener> m_stateListener;
};

} // namespace Tallik::Notifications
